#pragma once

#include <QString>

// Program-wide session state: who is logged in, the option whose rights are checked, how the
// last edit was left, and the pick mode with its selection variables. One user interface thread
// reads and writes them.
struct EstadoSesion {
    int usuarioactual = 0;      // Codigo of the logged-in user
    QString opcionactual;       // option title of the current rights check
    bool pulsadoenter = false;  // the last edit was left with Enter
    bool modoseleccion = false; // the next browse window opens in pick mode
    bool ordenporcodigo = false; // a window picked from starts on its code index

    // Selection variables: the caller clears one, opens the picker, and reads it.
    QString alumnoseleccionado;
    double profesorseleccionado = 0;
    double gruposeleccionado = 0;
    QString actividadseleccionada;
    QString precioseleccionado;
    double formapagoseleccionada = 0;
    QString cuentaseleccionada;
    QString entidadseleccionada;
    int bancoseleccionado = 0;
    double proveedorseleccionado = 0;
    double conceptoseleccionado = 0;
    QString familiaseleccionada;
    QString articuloseleccionado;
    QString nombrearticuloseleccionado;
    QString informeseleccionado;
};

EstadoSesion& sesion();
