#pragma once

#include "backup/grabadora.h"

#include <QString>

#include <cstdint>
#include <optional>

// The texts of the CD page and its sessions dialog, so that the windows only show them.

// A speed list item as a write factor: "Max" gives 0, "24x" gives 24 (the number before its "x").
int SpeedFromText(const QString &texto);
// A drive speed in kB/s as an "x" factor (176.46 kB/s each), rounded.
int factorVelocidad(int kilobytesPorSegundo);
// A speed list item for a factor: "24x".
QString textoFactor(int factor);

// "#,##0.00" in Spanish: thousands with '.', two decimals after ','.
QString textoMiles2(double valor);
// Bytes as megabytes (÷ 1048576), "#,##0.00" + " MB": "1.234,50 MB".
QString textoMegas(std::int64_t bytes);
// 2048-byte sectors as "#,##0.00" megabytes, without the unit.
QString textoMegasSectores(std::int64_t sectores);
// The progress label while burning: written + "/" + total + " MB".
QString textoProgresoEscritura(std::int64_t bytesEscritos, std::int64_t sectoresTotales);
// Blocks ÷ 1024 ÷ 1024 × 2048 as "0.00 MB" (the sessions dialog's disc size and used space).
QString textoMegasBloques(std::int64_t bloques);

// The sessions dialog.
QString cabeceraSesiones();                          // " Numero     Inicio     Tamaño"
QString textoInicioPista(const EntradaToc &entrada); // "mm:ss:ff"
// A session row; bloques empty or 0 when the session's volume descriptor could not be read.
QString filaSesion(int pista, const QString &inicio, std::int64_t bloques);
QString filaEspacioLibre(const QString &inicio, std::int64_t bloquesLibres);
QString nombreMedio(TipoMedio medio);

// The sessions dialog's session field ("-1" the last, a number the session); empty when it is not
// a whole number.
std::optional<int> sesionTecleada(const QString &texto);
// What "OK" of the advanced options says about the session to import: "No puede importarse la
// sesión" when import is on and the field is not empty but is not a session number; empty otherwise.
QString avisoSesion(bool importar, const QString &texto);
