#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
class QToolButton;

// "Registro de compras y gastos": one purchase or expense invoice: the supplier ("Proveedor no
// existe" for an unknown one; a new entry of the supplier remembered from the last new entry takes
// that entry's group, payment method and surcharge rates), the expense group, the invoice's number,
// date and description, and up to three VAT brackets with their surcharge, an exempt base and a
// withholding. Leaving a base or a surcharge rate works out the bracket's VAT and surcharge
// amounts, which stay editable; the totals are the dataset's own.
class Tdlgfraprov : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgfraprov(QWidget* parent = nullptr);

    DbEdit* vproveedor = nullptr;
    QToolButton* bcli = nullptr;
    DbEdit* vnompro = nullptr;
    DbLookupCombo* mgrupo = nullptr;
    DbEdit* vfactura = nullptr;
    DbDateEdit* fechafra = nullptr;
    DbEdit* vdes = nullptr;
    DbEdit* vorden = nullptr;
    DbDateEdit* vfecha = nullptr;
    // Per bracket (index 0 to 2): rate, base, VAT amount, surcharge rate, surcharge amount.
    DbEdit* viva[3] = {};
    DbEdit* vbase[3] = {};
    DbEdit* vcuotai[3] = {};
    DbEdit* vporre[3] = {};
    DbEdit* vcuotar[3] = {};
    DbEdit* vbaseexe = nullptr;
    DbEdit* vpreten = nullptr;
    DbEdit* viretencion = nullptr;
    DbEdit* vtotb = nullptr;
    DbEdit* vtoti = nullptr;
    DbEdit* vtotr = nullptr;
    DbEdit* vtotalfra = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* cabecera();
    QWidget* importes();
    DbEdit* edit(QWidget* padre, const QString& campo, const QString& nombre = {});
    QVariant eligeProveedor();
    bool nuevo() const;

    CodeLookup* m_proveedor = nullptr;
};
