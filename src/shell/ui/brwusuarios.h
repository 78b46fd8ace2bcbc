#pragma once

#include "framework/browse_window.h"

class QAction;

// The user list, over the users dataset: new, edit and delete through the user dialog, and the
// extra commands copiar ("Copiar usuario"), definir ("Definir derechos") and bactualizar
// ("Actualizar opciones"). ADMIN cannot be deleted; deleting a user deletes its rights.
class Tbrwusuarios : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Usuarios"); }

    explicit Tbrwusuarios(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QAction* copiar = nullptr;
    QAction* definir = nullptr;
    QAction* bactualizar = nullptr;

    void copiarClick();
    void definirClick();
    void bactualizarClick();

protected:
    void haceNuevo() override;
    void haceBorrar() override;
    void abreFicha() override;
};
