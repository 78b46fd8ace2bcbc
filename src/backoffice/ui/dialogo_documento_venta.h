#pragma once

#include "backoffice/ui/dialogo_linea_venta.h"
#include "backoffice/ui/lineas_documento.h"
#include "framework/record_dialog.h"

#include <QList>
#include <QVariant>

#include <utility>

class CodeLookup;
class DataGrid;
class DbDateEdit;
class DbEdit;
class DbNavigator;
class QFormLayout;
class QToolButton;

// The record dialog of a sale document (a student's delivery note, a direct invoice) over the
// module's header standing on it (in insert for a new one): its series and number, date and
// student, the grid of its lines, added, edited and deleted one by one (each line in a transaction
// of its own), and the totals by VAT rate. A new document is stored by the rule of the document
// numbers when it first needs to be (entering its lines, OK): a number left as proposed is taken
// again then, so that two desktops never share one. The student's tariff prices the new lines.
class DialogoDocumentoVenta : public TWndDatos {
    Q_OBJECT
public:
    DbEdit* mserie = nullptr;
    DbEdit* malb = nullptr;
    DbDateEdit* mfecha = nullptr;
    DbEdit* mcli = nullptr;
    QToolButton* bcli = nullptr;
    DbEdit* mnomcli = nullptr;
    DataGrid* gridlineas = nullptr;
    QToolButton* mas = nullptr;
    QToolButton* menos = nullptr;
    QToolButton* editar = nullptr;
    DbNavigator* navegador = nullptr;

    void masClick();
    void menosClick();
    void editarClick();
    // The tariff of the document's student ("" and "1" tariff 1).
    const QString& tarifa() const { return m_tarifa; }

protected:
    DialogoDocumentoVenta(DocumentoVenta clase, const QString& titulo, QWidget* parent);

    // Lays the dialog out: the header's rows (`campos`, with the subclass's own rows added), the
    // line grid, the line buttons, then `bajoLineas` and the totals.
    void disponeControles(QWidget* bajoLineas);
    QFormLayout* campos() const { return m_campos; }
    // The panel of the totals: per rate the rate, base, VAT, surcharge and total, the exempt base
    // ("B.Exenta") and the document's total under `tituloTotal`.
    QWidget* panelTotales(const QString& tituloTotal);
    engine::Table& cabecera() const;
    engine::Table& lineas() const;

    bool nuevo() const;
    // Stores what the header holds: a new one through the rule of the document numbers, an
    // existing one posted; then back in edit. False (after telling the user) when it could not be.
    bool guardaCabecera();
    // OK's checks of a new header (a known student, a number), then guardaCabecera.
    bool aceptaCabecera();
    // The student of the header found in the students (remembering his tariff).
    void buscaAlumno();

    // What a new header stores besides series, number, date and student.
    virtual QList<std::pair<QString, QVariant>> otrosCampos() const { return {}; }
    // Whether the document may no longer change (an invoiced note).
    virtual bool soloLectura() const { return false; }
    virtual void abreLinea(const DocumentoVentaAbierto& documento) = 0;
    // Controls of the subclass disabled with the rest for a read-only document.
    virtual QList<QWidget*> controlesEditables() const { return {}; }

    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Before the lines are touched: a number, and the header stored and back in edit (unless it
    // is read-only). False, after telling the user, when the document cannot take lines now.
    bool preparaLineas();
    // The line dialog over the line `situaLinea` leaves current (false: none to open), after
    // the header is ready for lines; then everything read again.
    void abreLineaSi(const std::function<bool(engine::Table&)>& situaLinea);
    // After a line's transaction: articles, lines and header read again, the header back in edit.
    void releeTrasLinea();
    DocumentoVentaAbierto abierto() const;
    QString campoNumero() const;
    QString numeroNoValido() const;
    // The focus after a header that could not be stored.
    void focoTrasFallo();

    DocumentoVenta m_clase;
    QString m_tarifa;
    double m_numeroPropuesto = 0;
    CodeLookup* m_alumno = nullptr;
    BotonesLineas m_botones;
    QFormLayout* m_campos = nullptr;
};
