#pragma once

#include "framework/record_dialog.h"

class DbEdit;

// A record dialog over a table whose code the user types (activities, price lists, families,
// articles). A new row's code edit is enabled and focused; an existing row's is disabled, its code
// being its key, and the name is focused. An empty code says "Código no válido" (or the dialog's
// own message) when its edit is left (except for "cancelar") and again on OK, keeping the dialog
// open with the focus on the code.
class FichaCodigoTecleado : public TWndDatos {
    Q_OBJECT
protected:
    FichaCodigoTecleado(const QString& dataset, QWidget* parent);

    // Called once the edits exist.
    void preparaCodigo(DbEdit* codigo, QWidget* nombre, const QString& mensaje = QStringLiteral("Código no válido"));
    // The edit whose value stops OK (after saying why), or nullptr; the default checks the code.
    virtual QWidget* campoRechazado();

    void showEvent(QShowEvent* event) override;
    // The opening state: the code edit enabled and focused for a new row, else the name focused.
    virtual void FormShow();
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the row being edited is a new one (not yet stored).
    bool nuevo() const;

private:
    bool codigoValido() const;

    DbEdit* m_codigo = nullptr;
    QWidget* m_nombre = nullptr;
    QWidget* m_rechazado = nullptr;
    QString m_mensaje;
};
