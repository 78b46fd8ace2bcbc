#include "shell/acceso_usuarios.h"

#include "core/password_hash.h"
#include "engine/table.h"

namespace {

// Stores a password kept in clear by older data as its hash. A failure (another desktop holds
// the row) leaves it in clear until the next login; the login itself is not refused for it.
void guardaComoHash(engine::Table& usuarios, const QString& clave)
{
    const QString hash = hashPassword(clave);
    if (hash.isEmpty())
        return;
    try {
        usuarios.edit();
        usuarios.field(QStringLiteral("Clave")).setValue(hash);
        usuarios.post();
    } catch (const engine::DbError&) {
        usuarios.cancel();
    } catch (const engine::Abort&) {
        usuarios.cancel();
    }
}

} // namespace

bool localizaUsuario(engine::Table& usuarios, const QString& nombre)
{
    return !nombre.isEmpty() && usuarios.locate(QStringLiteral("Usuario"), nombre);
}

Identificacion compruebaClave(engine::Table& usuarios, const QString& nombre, const QString& clave)
{
    if (!localizaUsuario(usuarios, nombre))
        return {ResultadoClave::UsuarioDesconocido, 0};
    const QString guardada = usuarios.field(QStringLiteral("Clave")).asString();
    if (!verifyPassword(guardada, clave))
        return {ResultadoClave::Incorrecta, 0};
    const int codigo = static_cast<int>(usuarios.field(QStringLiteral("Codigo")).asInteger());
    if (!isPasswordHash(guardada))
        guardaComoHash(usuarios, clave);
    return {ResultadoClave::Correcta, codigo};
}

Identificacion compruebaAdministrador(engine::Table& usuarios, const QString& nombre, const QString& clave)
{
    if (!localizaUsuario(usuarios, nombre))
        return {ResultadoClave::UsuarioDesconocido, 0};
    if (nombre != kUsuarioAdministrador)
        return {ResultadoClave::Incorrecta, 0};
    return compruebaClave(usuarios, nombre, clave);
}
