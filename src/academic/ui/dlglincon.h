#pragma once

#include "framework/record_dialog.h"

class DbEdit;

// One other-charge line of a student: description in three lines, price, discount, amount and
// the code of the item charged. The amount follows price minus discount as they are typed and
// may then be changed by hand.
class Tdlglincon : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlglincon(QWidget* parent = nullptr);

    DbEdit* vdescripcion = nullptr;
    DbEdit* vpvp = nullptr;
    DbEdit* vdto = nullptr;
    DbEdit* vtotal = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DbEdit* edit(const char* nombre, const char* campo);
    void calculaTotal();
};
