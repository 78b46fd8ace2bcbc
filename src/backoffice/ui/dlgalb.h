#pragma once

#include "backoffice/ui/dialogo_documento_venta.h"

// "Albaranes alumnos. Horas, libros, comedor, etc.": one student's delivery note with its lines.
// An invoiced note (Marca "F") opens read-only, with the receipt that invoiced it.
class Tdlgalb : public DialogoDocumentoVenta {
    Q_OBJECT
public:
    explicit Tdlgalb(QWidget* parent = nullptr);

    DbEdit* mfactura = nullptr;
    DbEdit* mserief = nullptr;
    DbDateEdit* mfechaf = nullptr;
    DbEdit* mobserv = nullptr;

protected:
    QList<std::pair<QString, QVariant>> otrosCampos() const override;
    bool soloLectura() const override;
    QList<QWidget*> controlesEditables() const override;
    void abreLinea(const DocumentoVentaAbierto& documento) override;
};
