#pragma once

#include "framework/record_dialog.h"

#include <memory>

class DbCheckBox;
class DbDateEdit;
class DbEdit;
class QLineEdit;
class QToolButton;

namespace engine {
class Table;
}

// "Movimientos de caja": one movement of the cash book. The account is a ledger account, or a
// student when "Cuenta contable" is checked (Tipocta "A"); a student is typed as the bare code or
// as the sub-account and is stored as the sub-account. Money goes either in ("Entrada") or out
// ("Salida"): an amount in one disables the other. Leaving a field with an unknown account,
// student, payment method or teacher says so ("Cuenta no válida", "Alumnos no válido", "Forma de
// pago no válida", "Profesor no válida") and keeps the focus there; OK checks them again.
class Tdlgcaixa : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcaixa(QWidget* parent = nullptr);
    ~Tdlgcaixa() override;

    DbDateEdit* fecha = nullptr;
    DbEdit* cuenta = nullptr;
    QToolButton* bccli = nullptr;
    QLineEdit* nomcta = nullptr;
    DbEdit* concepto = nullptr;
    DbEdit* debe = nullptr;
    DbEdit* Haber = nullptr;
    DbCheckBox* vnegro = nullptr;
    DbEdit* fpago = nullptr;
    QToolButton* buscafp = nullptr;
    DbEdit* nomfpago = nullptr;
    DbEdit* vprof = nullptr;
    QToolButton* bprof = nullptr;
    DbEdit* vnomprof = nullptr;
    DbCheckBox* tipocta = nullptr;

    void bccliClick();
    void buscafpClick();
    void bprofClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool deAlumno() const;
    // The checks done on leaving each field; false after telling the user.
    bool cuentaExit();
    bool fpagoExit();
    bool vprofExit();
    // A non-zero amount in one of the two money fields empties and disables the other.
    void importeExit(DbEdit* importe, DbEdit* otro);
    // The account's name beside it, without messages.
    void muestraNombreCuenta();
    void ponCampo(const QString& campo, const QVariant& valor);
    double numero(const QString& campo) const;

    std::unique_ptr<engine::Table> m_alumnos;
    std::unique_ptr<engine::Table> m_cuentas;
    int m_longitudCaja = 0;
    DbEdit* m_rechazado = nullptr;
};
