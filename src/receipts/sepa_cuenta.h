#pragma once

#include "data/helpers_cuentas.h"

#include <QString>

// The IBAN in its compact form, "ES9121000418450200051332", computed from the four parts (a stored IBAN
// check may be stale, so it is never read); empty when the account fails a check of problemaCuenta.
QString ibanCuenta(const CuentaBancaria &cuenta);
