#pragma once

#include "framework/record_dialog.h"

class DbEdit;

namespace engine {
class DataSource;
}

// "Editar recibo remesa CSB": the amount of one collection of a remittance, the only thing that
// can be changed; OK records it with the remittance's cash row in one transaction.
class Tdlgeditremesa : public TWndDatos {
    Q_OBJECT
public:
    // `cobros`: the collections' data source, editing the collection.
    explicit Tdlgeditremesa(engine::DataSource* cobros, QWidget* parent = nullptr);

    DbEdit* remesa = nullptr;
    DbEdit* nomcli = nullptr;
    DbEdit* conceptos[4] = {};
    DbEdit* importe = nullptr;

protected:
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    void showEvent(QShowEvent* event) override;
};
