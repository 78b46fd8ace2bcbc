#pragma once

// The common helper routines used throughout the programs.

#include "data/clave_borrado.h"
#include "data/helpers_carpetas.h"
#include "data/helpers_cuentas.h"
#include "data/helpers_dialogos.h"
#include "data/helpers_fechas.h"
#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
