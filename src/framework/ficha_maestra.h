#pragma once

#include "framework/record_dialog.h"

#include <functional>

class DbEdit;

namespace engine {
class DataSource;
class Field;
} // namespace engine

// The record dialog of a master table whose rows have a code and a name (payment methods,
// ledger accounts, suppliers, expense groups). A new row opens on the code; an existing one keeps
// its code and opens on the name. Leaving the code for anything but "cancelar" with a code the
// table refuses shows the dialog's message (none when it is empty) and returns to the code; OK
// checks it again. When the row cannot be posted the dialog stays open on the code (new row) or
// the name.
class FichaMaestra : public TWndDatos {
    Q_OBJECT
public:
    struct Codigo {
        QString campo;
        std::function<bool(const engine::Field&)> valido;
        QString mensaje; // shown when it is not; empty: the focus comes back without a message
    };

    FichaMaestra(engine::DataSource* source, Codigo codigo, const QString& campoNombre, QWidget* parent = nullptr);

    // The rule of a numeric code: neither empty nor 0.
    static bool codigoNumerico(const engine::Field& codigo);

    bool esNueva() const { return m_nueva; }

    DbEdit* codigo = nullptr;
    DbEdit* nombre = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormActivate / FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override; // DBEdit1Exit

private:
    bool codigoAceptable() const;
    void avisa() const;

    Codigo m_codigo;
    bool m_nueva = false;
};
