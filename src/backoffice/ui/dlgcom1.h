#pragma once

#include "backoffice/albaranes_compra.h"
#include "framework/record_dialog.h"

class DbEdit;
class QToolButton;

// "Albaranes de Compra": one line of a purchase delivery note. The article is typed by reference
// or by the supplier's own reference (its price row fills price, discount and cost); with a
// discount the cost follows the price. OK saves the line with what it moves on the article, the
// supplier's price row and the note's bases in one transaction ("error al grabar linea" when it
// fails, the line staying as typed); a price other than the article's sale price first asks
// "Cambiar pvp".
class Tdlgcom1 : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcom1(const ClaveAlbaranCompra& nota, QWidget* parent = nullptr);

    DbEdit* ref = nullptr;
    QToolButton* bref = nullptr;
    DbEdit* refp = nullptr;
    DbEdit* concepto = nullptr;
    DbEdit* cantidad = nullptr;
    DbEdit* precio = nullptr;
    DbEdit* dto = nullptr;
    DbEdit* pcoste = nullptr;
    DbEdit* iva = nullptr;
    DbEdit* importe = nullptr;

    void brefClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The checks and fills done on leaving each field; false when the focus must stay (or has
    // been sent elsewhere).
    bool refExit();
    bool refpExit();
    void dtoExit();
    void precioExit();
    LineaCompra lineaTecleada() const;
    void ponLinea(const LineaCompra& linea);
    double numero(const char* campo) const;
    void pon(const char* campo, const QVariant& valor);

    ClaveAlbaranCompra m_nota;
    QString m_refRecordada;
    double m_precioAlEntrar = 0;
    QWidget* m_foco = nullptr;
};
