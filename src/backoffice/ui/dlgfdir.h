#pragma once

#include "backoffice/ui/dialogo_documento_venta.h"
#include "backoffice/ui/impresion_documentos_venta.h"

#include <functional>

class QPushButton;

// "Facturas": one direct invoice with its lines, its payment method and a button that prints it
// through a template the user chooses. OK stores it (a new one takes its series' counter past its
// number in the same transaction) and leaves it open to go on, with "Cerrar" to close it.
class Tdlgfdir : public DialogoDocumentoVenta {
    Q_OBJECT
public:
    explicit Tdlgfdir(QWidget* parent = nullptr);

    DbEdit* cfpago1 = nullptr;
    QToolButton* buscafp1 = nullptr;
    DbEdit* nomfpago1 = nullptr;
    QPushButton* imprimefra = nullptr;

    void imprimefraClick();

    // The template file chosen in the open dialog, starting in `carpeta`; empty: none chosen.
    std::function<QString(QWidget* parent, const QString& carpeta)> eligePlantilla;
    ImprimeDocumento imprime = printing::imprimePlantilla;

protected:
    QList<std::pair<QString, QVariant>> otrosCampos() const override;
    void abreLinea(const DocumentoVentaAbierto& documento) override;
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_guardada = false;
};
