#pragma once

#include "framework/record_dialog.h"

class DbDateEdit;
class DbEdit;
class DbRadioGroup;
class QStackedWidget;
class QTabWidget;
class QToolButton;

// "Cobros pendientes": one pending charge (the receivable page) or the collection of one (the
// collection page), chosen by the opener; the user cannot switch pages. The detail of the
// pending charge shows below on the " Mensual " page when its Diario is "M" and on the
// " Diario " page otherwise.
//
// OK on a collection records it with CobrosPendientes::registra (the collection, its cash-book
// rows and the charge's new balance in one transaction); when that fails the engine's error is
// shown, nothing stays written and the dialog stays open on "Fecha cobro".
class Tdlgpenda : public TWndDatos {
    Q_OBJECT
public:
    // `cobrando`: the collections dataset is appending a collection of the current pending charge.
    explicit Tdlgpenda(bool cobrando, QWidget* parent = nullptr);

    QStackedWidget* paginas = nullptr; // p1, p2
    QWidget* p1 = nullptr;
    QWidget* p2 = nullptr;
    QTabWidget* pacti = nullptr; // " Mensual ", " Diario "

    // Receivable page.
    DbEdit* vcliente = nullptr;
    QToolButton* bcli = nullptr;
    DbEdit* nomcli = nullptr;
    DbEdit* vfactura = nullptr;
    DbDateEdit* vfechafra = nullptr;
    DbEdit* vtotal = nullptr;
    DbEdit* vpendiente = nullptr;

    // Collection page.
    DbEdit* vcomentario = nullptr;
    DbEdit* vimporte = nullptr;
    DbDateEdit* vfechacob = nullptr;
    DbEdit* cfpago = nullptr;
    QToolButton* buscarfp = nullptr;
    DbEdit* nomfpago = nullptr;
    DbEdit* vprof = nullptr;
    QToolButton* bprof = nullptr;
    DbEdit* nomprof = nullptr;
    DbRadioGroup* DBRadioGroup1 = nullptr;

    bool cobrando() const { return m_cobrando; }
    void bcliClick();
    void buscarfpClick();
    void bprofClick();
    void DBRadioGroup1Click(int indice);

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* paginaPendiente();
    QWidget* paginaCobro();
    QTabWidget* detalle();
    // The checks done on leaving each field; false after telling the user.
    bool vclienteExit();
    bool cfpagoExit();
    bool vprofExit();
    void ponCampo(engine::Table& tabla, const QString& campo, const QVariant& valor);

    bool m_cobrando;
    QString m_clienteAlEntrar;
    QWidget* m_rechazado = nullptr;
};
