#pragma once

#include <QString>

// The password asked for before deleting records, kept in pumbrel.ini of the settings folder
// (section "Configuracion adicional", key "Clave borrado").

// Whether the typed text is the delete password. Without one stored, only an empty entry is accepted;
// a password stored in clear by older versions accepts exactly its text.
bool compruebaclaveborrado(const QString &typed);

// Asks for the delete password in a prompt with this caption and label; true only when the user
// confirms it and it is the password. A cancelled or wrong one says nothing more.
bool pideclaveborrado(const QString &caption = QStringLiteral("Contraseña"),
                      const QString &label = QStringLiteral("Clave de borrado"));

// Stores the password as a hash; false when the settings file cannot be written.
bool guardaclaveborrado(const QString &typed);
