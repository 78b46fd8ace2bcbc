#pragma once

#include "framework/record_dialog.h"

class CajaImagen;

// "Foto alumno": the current student's stored photo, to look at; only "Aceptar" closes it.
class Tdlgfotoalu : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgfotoalu(QWidget* parent = nullptr);

    CajaImagen* foto = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_mostrada = false;
};
