#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DbDateEdit;
class DbEdit;
class QToolButton;

// One row of a teacher's hours: the teacher (shown, not edited), the day, the hours and the group
// (0 for none; another number must be a group: "Grupo no válida").
class Tdlghorasprof : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlghorasprof(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbDateEdit* vfecha = nullptr;
    DbEdit* vhoras = nullptr;
    DbEdit* DBEdit2 = nullptr;
    QToolButton* bacti1 = nullptr;
    DbEdit* vnacti1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    CodeLookup* m_grupo = nullptr;
    bool m_grupoRechazado = false;
};
