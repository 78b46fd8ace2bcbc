#pragma once

#include "framework/record_dialog.h"

#include <QVector>

class CajaImagen;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbMemo;
class DbRadioGroup;

// "Notas de alumnos": one member's sheet of a month: the date (its month's name follows it), the
// month in school order, the 49 ticks in their nine groups, the absences, a remark and the
// student's photo. The student is the member the sheet was started for; the code is never typed,
// so that a sheet stays with its group.
class Tdlgnotas : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgnotas(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbDateEdit* vfecha = nullptr;
    DbEdit* vmes = nullptr;
    DbRadioGroup* mmes = nullptr;
    QVector<DbCheckBox*> marcas; // in the order of notas::marcas()
    DbEdit* vdias = nullptr;
    DbEdit* vfec = nullptr;
    DbMemo* vtxt = nullptr;
    CajaImagen* foto1 = nullptr;

    void vfechaExit();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;

private:
    void muestraFoto();
};
