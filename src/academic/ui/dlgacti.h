#pragma once

#include "framework/ficha_codigo.h"

class CodeLookup;
class DbCheckBox;
class DbEdit;
class QToolButton;

// An activity: code, name, two teachers (0 for none), its price list, duration, attendance days,
// timetable and whether it is invoiced, with the prices of its list shown below. A teacher must
// exist ("Profesor no válido"); a price list must be named and exist ("Precio no válido").
class Tdlgacti : public FichaCodigoTecleado {
    Q_OBJECT
public:
    explicit Tdlgacti(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vacti1 = nullptr;
    QToolButton* bacti1 = nullptr;
    DbEdit* nomprof = nullptr;
    DbEdit* vacti2 = nullptr;
    QToolButton* bacti2 = nullptr;
    DbEdit* nomprof1 = nullptr;
    DbEdit* vprecio = nullptr;
    QToolButton* bprec = nullptr;
    DbEdit* vdurac = nullptr;
    DbEdit* vasistencia = nullptr;
    DbEdit* vhorario = nullptr;
    DbCheckBox* vfacturar = nullptr;

    // Picks a price list in Tbrwprec and names it; a cancelled pick leaves Precio as it was.
    void bprecClick();

protected:
    QWidget* campoRechazado() override;

private:
    DbEdit* edit(const char* nombre, const QString& campo, bool mayusculas);

    CodeLookup* m_profesor1 = nullptr;
    CodeLookup* m_profesor2 = nullptr;
    CodeLookup* m_precio = nullptr;
};
