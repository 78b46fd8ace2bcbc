#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DbEdit;
class QToolButton;

// One member of a group: the student's code, typed ("Alumno no válido" when no student has it;
// empty is accepted) or picked in the student browser, and the student's name, copied into the
// member row as it is then. The member row keeps five characters of code: a student whose code is
// longer is refused rather than stored under a code that is not its own.
class Tdlggrupos1 : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlggrupos1(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    QToolButton* bacti1 = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vnombrerutina = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    // The picker's answer: the picked student's code with its name copied, or null.
    QVariant eligeMiembro();
    void copiaNombre();

    CodeLookup* m_alumno = nullptr;
};
