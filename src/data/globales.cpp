/*
 * Holds the one session state, built on the first call.
 */
#include "data/globales.h"

EstadoSesion& sesion()
{
    static EstadoSesion state;
    return state;
}
