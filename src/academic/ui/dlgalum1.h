#pragma once

#include "framework/ficha_codigo.h"
#include "engine/cursor.h"
#include "framework/grid_layout.h"

#include <QList>

#include <array>
#include <functional>

class CodeLookup;
class DataGrid;
class DbCheckBox;
class DbEdit;
class DbMemo;
class DbRadioGroup;
class PanelFotoAlumno;
class PanelHermanos;
class QGroupBox;
class QHBoxLayout;
class QTabWidget;
class QToolButton;

// A student: personal, contact, school, contract and bank data, the fee terms with the fee they
// give ("TOTAL CUOTA", following every change), the groups followed, the other charges, and the
// student's collections and pending receipts. Opened on the shared student dataset in insert
// state (a new student, its defaults already set by the caller) or in edit state. Closing, either
// way, stores the fee in Importe and brings the student's group memberships up to date.
class Tdlgalum1 : public FichaCodigoTecleado {
    Q_OBJECT
public:
    explicit Tdlgalum1(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vnif = nullptr;
    DbEdit* vcuota = nullptr;
    QTabWidget* pc1 = nullptr;
    QWidget* p1 = nullptr;
    QWidget* p3 = nullptr;
    QWidget* p4 = nullptr;
    QWidget* p5 = nullptr;
    QWidget* p7 = nullptr;
    PanelFotoAlumno* fotografia = nullptr;
    PanelHermanos* hermanos = nullptr;

    // Administrative page.
    DbEdit* vnombrepadres = nullptr;
    DbEdit* vprof = nullptr;
    DbEdit* vcuentacon = nullptr;
    DbEdit* entidadn = nullptr;
    DbEdit* vibann = nullptr;
    QToolButton* chkiban = nullptr;
    DbRadioGroup* sistemaacti = nullptr;
    DbRadioGroup* vfpago = nullptr;
    DbRadioGroup* vpago = nullptr;
    DbRadioGroup* iva = nullptr;
    QGroupBox* vmeses = nullptr;

    // Activities and groups.
    QTabWidget* pc2 = nullptr;
    QWidget* p1a = nullptr;
    QWidget* p2m = nullptr;
    QWidget* p2o = nullptr;
    std::array<DbEdit*, 7> vacti{};  // monthly rows "Lib", "Mat", "#1" ... "#5"
    std::array<DbEdit*, 9> vactid{}; // daily lines 1 to 9 ("vacti01" ...)
    std::array<DbEdit*, 5> vgm{};    // groups of the monthly rows "#1" ... "#5"
    std::array<DbEdit*, 9> vgd{};    // groups of the daily lines
    DataGrid* gridOtros = nullptr;
    DataGrid* gridCobros = nullptr;
    DataGrid* gridPendientes = nullptr;
    DbMemo* observ = nullptr;

    QToolButton* nuevoc = nullptr;
    QToolButton* borrarc = nullptr;
    QToolButton* editarc = nullptr;

    // The IBAN check digits of the student's account into Ibann; nothing unless the entity,
    // branch, check digits and account are all there, and only a message when they make no
    // account a bank can collect from.
    void chkibanClick();
    // The fee system chosen: its page shows; "Diario" fixes the periodicity to monthly.
    void sistemaactiClick();
    // The periodicity chosen sets the month flags it charges (not "Bi Mensual" nor "Semanal").
    void vpagoClick();
    // Moves to another student, asking first when the row has changes.
    void inicialClick();
    void banteriorClick();
    void bproximoClick();
    void finalClick();
    // The other-charge lines of the student: add, change, delete the current one.
    void nuevocClick();
    void editarcClick();
    void borrarcClick();

protected:
    void FormShow() override;
    bool FormCloseQuery(bool aceptado) override;

private:
    QWidget* paginaAdministrativa();
    QWidget* paginaContacto();
    QWidget* paginaTerminos();
    QWidget* paginaContratoYBanco();
    QWidget* paginaActividades();
    QWidget* paginaMensual();
    QWidget* paginaDiaria();
    QWidget* paginaOtros();
    DataGrid* rejilla(const char* nombre, const QString& fuente, const GridLayout& columnas);
    DbEdit* edit(const char* nombre, const QString& campo, bool mayusculas, QWidget* padre);
    QToolButton* boton(const char* nombre, const QString& hint, int icono, void (Tdlgalum1::*accion)());
    // Every activity code is checked, the rows "#3" to "#5" too.
    CodeLookup* busquedaActividad(DbEdit* codigo, std::function<void()> encontrada = {});
    CodeLookup* busquedaGrupo(DbEdit* grupo);
    // The group edit of a row ("vgm3", "vgd1"...) with its search and clear buttons.
    QHBoxLayout* grupoDeFila(QWidget* pagina, const QString& nombreEdit, const QString& nombreBoton,
                             const QString& campo, DbEdit*& destino);

    // The fee-system page that the stored Diario names.
    void muestraSistema();
    // Leaves the current row for another (after "¿ Cancelar edición ?" when it has changes) and
    // edits it. False when the user kept the changes.
    bool navega(void (engine::Cursor::*mueve)());
    void recuerdaGrupos();
    // After a save: the student's account, when there is one, is one the remittance can take,
    // or the user is told why not (the student stays saved).
    void avisaCuentaIncorrecta();
    // The student's other-charge lines add up to Totalc, the fee of the "Otro" system.
    void sumaOtros();
    void actualizaBotonesOtros();

    QList<double> m_gruposAlAbrir;
};
