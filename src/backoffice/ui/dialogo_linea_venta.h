#pragma once

#include "backoffice/lineas_venta.h"
#include "framework/record_dialog.h"

#include <array>
#include <optional>

class DbEdit;
class QToolButton;

// The stored document whose lines a line dialog writes, with what its lines take from it: the
// customer's tariff for the prices and the document's VAT rates.
struct DocumentoVentaAbierto {
    DocumentoVenta clase = DocumentoVenta::Albaran;
    QString serie;
    double numero = 0;
    QString tarifa;
    std::array<double, 3> tipos{};
};

// One line of a delivery note or of a direct invoice, over the module's lines of the document
// (standing on the line to edit, or on a new one already numbered). The article is typed by
// reference or bar code ("Referencia no existe" when there is none) and, when it is another than
// the line had, gives description, price of the customer's tariff, cost and VAT rate; a quantity
// above a stocked article's stock is warned of ("Stock insuficiente"). OK saves the line with
// its stock and bases in one transaction ("error al grabar linea" when it fails, the line staying
// as typed); a rate that is none of the document's is refused ("Tipo de IVA no válido").
class DialogoLineaVenta : public TWndDatos {
    Q_OBJECT
public:
    DbEdit* ref = nullptr;
    QToolButton* bref = nullptr;
    DbEdit* mconcepto = nullptr;
    DbEdit* cantidad = nullptr;
    DbEdit* precio = nullptr;
    DbEdit* dto = nullptr;
    DbEdit* mpneto = nullptr;
    DbEdit* importe = nullptr;
    DbEdit* iva = nullptr;
    DbEdit* mpcoste = nullptr;

    void brefClick();

protected:
    DialogoLineaVenta(const DocumentoVentaAbierto& documento, const QString& titulo, QWidget* parent);

    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refExit();
    void cantidadExit();
    LineaVenta lineaTecleada() const;
    void pon(const char* campo, const QVariant& valor);

    DocumentoVentaAbierto m_documento;
    // The line as it was stored when the dialog opened; none for a new line.
    std::optional<LineaVenta> m_anterior;
    QWidget* m_focoRechazo = nullptr;
};

// "Albaranes alumnos. Horas, libros, comedor, etc.": a line of a student's delivery note.
class Tdlgalb1 : public DialogoLineaVenta {
    Q_OBJECT
public:
    explicit Tdlgalb1(const DocumentoVentaAbierto& documento, QWidget* parent = nullptr);
};

// "Facturas": a line of a direct invoice.
class Tdlgfdir1 : public DialogoLineaVenta {
    Q_OBJECT
public:
    explicit Tdlgfdir1(const DocumentoVentaAbierto& documento, QWidget* parent = nullptr);
};
