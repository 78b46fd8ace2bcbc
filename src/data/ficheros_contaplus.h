#pragma once

#include "engine/dbf_file.h"

#include <QVector>

// The import files of the accounting package, field by field (name, type, width, decimals), in
// file order: what the course folder's copies are created with and what the accounting export
// writes. Only the package's text widths are its own; the numbers' widths are the program's
// choice: ASIEN N(6), FACTURA N(8), IVA and RECEQUIV N(5,2), NCASADO and TRANS N(6), TCASADO N(1),
// CAMBIO N(16,6), every other amount N(16,2).

// The journal XDIARIO.DBF: records of 308 bytes, a header of 1057.
const QVector<engine::DbfField>& camposXdiario();
// The sub-accounts Xsubcta.DBF: records of 181 bytes, a header of 417.
const QVector<engine::DbfField>& camposXsubcta();

// The code page byte of both: Windows ANSI 1252.
inline constexpr quint8 kPaginaCodigosContaplus = quint8(engine::DbfCodePage::Windows1252);
