#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DbEdit;
class QToolButton;

// "Selección hermanos(as)": one sibling of the student whose list the row belongs to, typed
// ("Alumno no válido" when no student has the code) or picked in "Hermanos" (F2 or the search
// button). A student that owns a sibling list itself, the student itself and a sibling already in
// the list are refused with "Alumno ya introducido". The row is saved on OK, whatever the student
// dialog does afterwards.
class Tdlghermanos : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlghermanos(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    QToolButton* bacti1 = nullptr;
    DbEdit* vnombre = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    QString motivoRechazo() const;

    CodeLookup* m_alumno = nullptr;
};
