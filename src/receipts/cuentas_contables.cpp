/*
 * Accepts an account code unless trimming leaves nothing, so "  " fails.
 */
#include "receipts/cuentas_contables.h"

bool codigoCuentaValido(const QString& codigo) { return !codigo.trimmed().isEmpty(); }
