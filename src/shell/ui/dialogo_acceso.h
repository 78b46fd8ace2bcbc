#pragma once

#include "engine/table.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the login and the gate to user management share: the edits "usuario" (upper case,
// "ADMIN" at first) and "clave", the buttons "entrar" and "cancelar", and a table of their own
// over usuarios.db. Leaving the user edit checks the name.
class DialogoAcceso : public QDialog {
    Q_OBJECT
public:
    QLineEdit* usuario = nullptr;
    QLineEdit* clave = nullptr;
    QPushButton* entrar = nullptr;
    QPushButton* cancelar = nullptr;

protected:
    explicit DialogoAcceso(QWidget* parent);

    // Above the edits, for what a dialog shows there.
    QVBoxLayout* cabecera() const { return m_cabecera; }
    engine::Table& usuarios() { return m_usuarios; }

    // Leaving the user edit: an empty name keeps the focus; an unknown one is reported and the
    // focus returns.
    void usuarioExit();
    // Runs a check on the users table; an engine error is reported and gives false.
    bool consulta(const std::function<void()>& comprobacion);
    void vuelveA(QLineEdit* edit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_cabecera = nullptr;
    engine::Table m_usuarios;
};
