#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DbDateEdit;
class DbEdit;
class QToolButton;

// One attendance row: the day (shown, not edited) and the student, typed by code or picked with F2
// or the search button; an unknown or empty code says "Alumnos no válido" and keeps the focus.
class Tdlgpresen : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgpresen(QWidget* parent = nullptr);

    DbDateEdit* fecha = nullptr;
    DbEdit* cuenta = nullptr;
    QToolButton* bccli = nullptr;
    DbEdit* nomcta = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    CodeLookup* m_alumno = nullptr;
};
