#pragma once

#include <QString>

// The password asked for before deleting records, kept in pumbrel.ini of the settings folder
// (section "Configuracion adicional", key "Clave borrado").

// Whether the typed text is the delete password. Without one stored, only an empty entry is accepted;
// a password stored in clear by older versions accepts exactly its text.
bool compruebaclaveborrado(const QString &typed);

// Stores the password as a hash; false when the settings file cannot be written.
bool guardaclaveborrado(const QString &typed);
