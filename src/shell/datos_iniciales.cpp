/*
 * Fills the shared database with what the program needs to start, adding just what is missing, so
 * it can run at each start. The schema comes first; then one transaction covers the ADMIN user,
 * the option titles, ADMIN's rights and the predefined listings. The user's code and the option
 * numbers are settled before the rights rows that refer to them.
 */
#include "shell/datos_iniciales.h"

#include "core/password_hash.h"
#include "data/database_setup.h"
#include "data/listados_predefinidos.h"
#include "data/opciones_programa.h"
#include "engine/database.h"
#include "engine/table.h"

namespace {

const QStringList kLetras = {QStringLiteral("V"), QStringLiteral("M"), QStringLiteral("F"),
                             QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("I")};

} // namespace

bool preparaBaseComun(engine::Database& comun)
{
    createSharedDatabase(comun);
    engine::TransactionGuard guard(comun);

    engine::Table usuarios(comun, QStringLiteral("usuarios.db"));
    usuarios.open();
    bool created = false;
    if (!usuarios.locate(QStringLiteral("Usuario"), QStringLiteral("ADMIN"))) {
        usuarios.append();
        usuarios.field(QStringLiteral("Usuario")).setValue(QStringLiteral("ADMIN"));
        usuarios.field(QStringLiteral("Clave")).setValue(hashPassword(QString()));
        usuarios.post();
        created = true;
    }
    // The cursor is on ADMIN either way, found or just posted. Its code is not set above, so it is
    // read back after the post.
    const QVariant admin = usuarios.field(QStringLiteral("Codigo")).value();

    engine::Table opciones(comun, QStringLiteral("opciones.db"));
    opciones.open();
    engine::Table derechos(comun, QStringLiteral("derechos.DB"));
    derechos.open();
    for (const QString& titulo : opcionesPrograma()) {
        QVariant numero = opciones.lookup({QStringLiteral("Titulo")}, {titulo}, QStringLiteral("Opcion"));
        if (numero.isNull()) {
            // If the highest key is 41, the new title gets 42.
            numero = comun.highestKeyEver(QStringLiteral("opciones.db"), QStringLiteral("Opcion")) + 1;
            opciones.append();
            opciones.field(QStringLiteral("Opcion")).setValue(numero);
            opciones.field(QStringLiteral("Titulo")).setValue(titulo);
            opciones.post();
        }
        // Rights are added only in the run that creates ADMIN, so an existing ADMIN does not
        // regain a removed row.
        if (!derechos.locate({QStringLiteral("Usuario"), QStringLiteral("Opcion")}, {admin, numero}) && created) {
            derechos.append();
            derechos.field(QStringLiteral("Usuario")).setValue(admin);
            derechos.field(QStringLiteral("Opcion")).setValue(numero);
            for (const QString& letra : kLetras)
                derechos.field(letra).setValue(QStringLiteral("S"));
            derechos.post();
        }
    }
    anadeListadosPredefinidos(comun);
    guard.commit();
    return created;
}
