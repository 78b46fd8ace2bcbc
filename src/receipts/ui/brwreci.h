#pragma once

#include "framework/filtro_tabla.h"
#include "framework/ventana_rejilla.h"
#include "printing/imprime_plantilla.h"
#include "receipts/plantillas_recibo.h"

#include <functional>

class FiltroAlumno;
class MarcaFilas;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace engine {
class Table;
}

// "Recibos de alumnos": the receipts, by number or by student, with the delivery notes the
// current receipt invoices and their lines. The list is limited to one receipt (series and
// number) or to one student's receipts, or filtered by any criteria. From here the office sees a
// receipt drawn on its form, prints one or several marked receipts through their templates, and
// deletes one or several receipts with all that hangs from them, behind the delete password.
class Tbrwreci : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Mantenimiento recibos"); }
    enum Orden { PorRecibo = 0, PorAlumno = 1 };

    explicit Tbrwreci(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwreci() override;

    QLineEdit* codcli = nullptr;
    QLineEdit* nomcli = nullptr;
    QToolButton* bcliente = nullptr;
    QToolButton* btodos = nullptr;
    QLabel* lremesa = nullptr;
    QLineEdit* mremesa = nullptr;
    QLineEdit* mserie = nullptr;
    QGroupBox* indice = nullptr;
    QRadioButton* ordenRecibo = nullptr;
    QRadioButton* ordenAlumno = nullptr;
    QAction* borrar = nullptr;
    QAction* recibo = nullptr;
    QAction* imprimir = nullptr;
    QAction* imprimirv = nullptr;
    QAction* borrarv = nullptr;
    QAction* filtro = nullptr;
    QAction* bsalir = nullptr;
    DataGrid* DBGrid2 = nullptr; // the delivery notes the current receipt invoices
    DataGrid* DBGrid3 = nullptr; // the lines of the current note
    MarcaFilas* marcas = nullptr;

    // Where the receipts go; printing::imprimePlantilla unless told otherwise.
    std::function<bool(const printing::ImpresionPlantilla&)> imprimeInforme = printing::imprimePlantilla;

    void indiceClick(Orden orden);
    // Applies the student code typed in codcli; false (with "Alumno inexistente") for an unknown
    // student, the list then staying as it was.
    bool codcliExit();
    void bclienteClick();
    void btodosClick();
    void mremesaExit();
    void mserieExit();
    void borrarClick();
    void borrarvClick();
    void reciboClick();
    void imprimirClick();
    void imprimirvClick();
    void filtroClick();

    const FiltroTabla& filtroRegistros() const { return m_filtro; }

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;                   // FormClose
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Limite { Ninguno, Alumno, Recibo };

    static engine::Table& recibos();
    QWidget* panelFiltro();
    QWidget* panelAlbaranes();
    void limitaAlumno(const QString& codigo, const QString& nombre);
    void limitaRecibo(const QString& serie, double numero);
    void quitaLimite();
    // The order and the limit the window shows, applied again (after printing several receipts).
    void restauraVista();
    // The current receipt alone through the template for it; nothing when it names none.
    void imprimeActual(CuantosRecibos cuantos);

    FiltroAlumno* m_filtroAlumno = nullptr;
    FiltroTabla m_filtro{QStringLiteral("Autonum")};
    Limite m_limite = Limite::Ninguno;
    int m_orden = -1; // none chosen yet
    bool m_mostrada = false;
};
