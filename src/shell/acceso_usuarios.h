#pragma once

#include <QString>

namespace engine {
class Table;
}

// The user every installation has: the only one who manages users and rights, never deleted.
inline const QString kUsuarioAdministrador = QStringLiteral("ADMIN");

// What a typed user name and password come to.
enum class ResultadoClave { Correcta, UsuarioDesconocido, Incorrecta };

struct Identificacion {
    ResultadoClave resultado = ResultadoClave::UsuarioDesconocido;
    int codigo = 0; // the user's Codigo, when the password is right
};

// Whether a row of the users table has exactly this name (the table moves to it).
bool localizaUsuario(engine::Table& usuarios, const QString& nombre);

// The login check over a users table. The stored password is a salted hash; older data may
// still hold it in clear, which is accepted once and stored again as a hash.
Identificacion compruebaClave(engine::Table& usuarios, const QString& nombre, const QString& clave);

// The gate to user management: only ADMIN with ADMIN's password passes; any other existing user
// is refused as a wrong password, whatever was typed (deliberately stricter than letting any
// user in with their own password: whoever passes can grant every right).
Identificacion compruebaAdministrador(engine::Table& usuarios, const QString& nombre, const QString& clave);
