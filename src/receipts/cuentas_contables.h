#pragma once

#include <QString>

// The ledger accounts (cuentas.DB): an account needs a code; blanks are no code.
bool codigoCuentaValido(const QString& codigo);
