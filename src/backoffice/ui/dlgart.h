#pragma once

#include "framework/ficha_codigo.h"

class DbCheckBox;
class DbEdit;
class DbRadioGroup;
class QTabWidget;
class QToolButton;
class RejillaArtprov;

// "Artículos": an article's reference and description, its page "General" (bar code, family,
// prices, discount and costs, VAT class, stock figures) and its page "Proveedores" (the prices of
// each supplier). A discount other than 0 makes the last cost from the tariff-1 price. The dialog
// does not close while "Proveedores" shows. Cancel on a new article also removes the supplier rows
// posted for it.
class Tdlgart : public FichaCodigoTecleado {
    Q_OBJECT
public:
    explicit Tdlgart(QWidget* parent = nullptr);

    DbEdit* vref = nullptr;
    DbEdit* vnombre = nullptr;
    QTabWidget* pc1 = nullptr;
    QWidget* p1 = nullptr;
    QWidget* p2 = nullptr;
    DbEdit* vbarras = nullptr;
    DbEdit* vfam = nullptr;
    QToolButton* bfamilia = nullptr;
    DbEdit* nomfam = nullptr;
    DbEdit* vpventa = nullptr;
    DbEdit* DBEdit2 = nullptr;
    DbEdit* DBEdit3 = nullptr;
    DbEdit* vpiva = nullptr;
    DbEdit* mdto = nullptr;
    DbEdit* vupcoste = nullptr;
    DbEdit* vpcostem = nullptr;
    DbRadioGroup* vtiva = nullptr;
    DbEdit* vstock = nullptr;
    DbEdit* vminimo = nullptr;
    DbEdit* vmaximo = nullptr;
    DbEdit* vpedipr = nullptr;
    DbEdit* vpedicl = nullptr;
    DbCheckBox* vcstock = nullptr;
    DbCheckBox* meditar = nullptr;
    RejillaArtprov* proveedores = nullptr;

    void bfamiliaClick();

protected:
    QWidget* campoRechazado() override;
    bool FormCloseQuery(bool aceptado) override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* paginaGeneral();
    DbEdit* edit(const char* nombre, const QString& campo, QWidget* padre);
    // Leaving the family edit; false when the family typed does not exist.
    bool vfamExit();
    // With a discount, the last cost from the tariff-1 price; the cost edit takes typing only
    // without one.
    void aplicaDescuento(bool recalcula);
    void pc1Change();
};
