#pragma once

#include "framework/ficha_maestra.h"

#include <QHash>

class DbCheckBox;
class DbRadioGroup;

// "Formas de pago": a payment method's code and name, its kind of deferral with the fields of
// each kind (only those of the chosen kind can be typed), its ledger account and whether its
// collections go to the cash book.
class Tdlgfpago : public FichaMaestra {
    Q_OBJECT
public:
    explicit Tdlgfpago(QWidget* parent = nullptr);

    DbRadioGroup* tipo = nullptr;
    DbEdit* contable = nullptr;
    DbCheckBox* caja = nullptr;
    // The deferral edits by field name.
    QHash<QString, DbEdit*> aplazamiento;

    void tipoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DbEdit* nuevoEdit(const QString& campo);
};
