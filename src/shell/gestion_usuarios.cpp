/*
 * Copies a user under a new name with the same password and rights, and deletes a user together
 * with their rights. Both work on the user and rights tables inside one transaction, so no user is
 * left half copied or half deleted, and then refresh the data module's rights dataset. A copy is
 * refused by return value before anything is written; database errors are thrown.
 */
#include "shell/gestion_usuarios.h"

#include "data/data_module.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/table.h"
#include "shell/derechos_usuario.h"

#include <vector>

namespace {

constexpr int kLongitudNombre = 15;

struct FilaDerechos {
    double opcion = 0;
    // In the order of kLetrasDerecho, which copiaUsuario relies on to write them back by index.
    QStringList letras;
};

std::vector<FilaDerechos> derechosDe(int usuario)
{
    engine::Table derechos(kAliasComun, QStringLiteral("derechos.DB"));
    derechos.open();
    derechos.setRange({usuario}, {usuario});
    std::vector<FilaDerechos> filas;
    for (derechos.first(); !derechos.eof(); derechos.next()) {
        FilaDerechos fila{derechos.field(QStringLiteral("Opcion")).asFloat(), {}};
        for (const QString& letra : kLetrasDerecho)
            fila.letras << derechos.field(letra).asString();
        filas.push_back(fila);
    }
    return filas;
}

} // namespace

bool existeNombreUsuario(const QString& nombre)
{
    engine::Table usuarios(kAliasComun, QStringLiteral("usuarios.db"));
    usuarios.open();
    return usuarios.locate(QStringLiteral("Usuario"), nombre);
}

QString nombreUsuarioCopia(const QString& texto)
{
    // The second trim is for a cut that lands on a space: "administracion dos" is cut to
    // "ADMINISTRACION " and ends as "ADMINISTRACION".
    return texto.trimmed().toUpper().left(kLongitudNombre).trimmed();
}

ResultadoCopia copiaUsuario(int origen, const QString& texto)
{
    const QString nombre = nombreUsuarioCopia(texto);
    if (nombre.isEmpty())
        return ResultadoCopia::NombreVacio;
    if (existeNombreUsuario(nombre))
        return ResultadoCopia::YaExiste;

    engine::Table& usuarios = dm3()->dataset(QStringLiteral("usuarios"));
    // The password is taken as stored, so the copy opens with the same one as the original.
    const QVariant clave = usuarios.lookup({QStringLiteral("Codigo")}, {origen}, QStringLiteral("Clave"));
    const std::vector<FilaDerechos> filas = derechosDe(origen);

    engine::Table derechos(kAliasComun, QStringLiteral("derechos.DB"));
    derechos.open();
    engine::TransactionGuard transaccion(usuarios.database());
    try {
        usuarios.append();
        usuarios.field(QStringLiteral("Usuario")).setValue(nombre);
        usuarios.field(QStringLiteral("Clave")).setValue(clave);
        usuarios.post();
    } catch (...) {
        // This dataset belongs to the data module and outlives the call, so the unfinished row has
        // to be dropped before the error goes on.
        usuarios.cancel();
        throw;
    }
    // The code is not set above; it is read from the posted row to link the rights to the new
    // user.
    const qlonglong nuevo = usuarios.field(QStringLiteral("Codigo")).asInteger();
    for (const FilaDerechos& fila : filas) {
        derechos.append();
        derechos.field(QStringLiteral("Usuario")).setValue(nuevo);
        derechos.field(QStringLiteral("Opcion")).setValue(fila.opcion);
        for (int i = 0; i < kLetrasDerecho.size(); ++i)
            derechos.field(kLetrasDerecho[i]).setValue(fila.letras[i]);
        derechos.post();
    }
    transaccion.commit();
    dm3()->dataset(QStringLiteral("derechos")).refresh();
    return ResultadoCopia::Copiado;
}

void borraUsuario(engine::Table& usuarios)
{
    const qlonglong codigo = usuarios.field(QStringLiteral("Codigo")).asInteger();
    engine::Table derechos(kAliasComun, QStringLiteral("derechos.DB"));
    derechos.open();
    derechos.setRange({codigo}, {codigo});
    engine::TransactionGuard transaccion(usuarios.database());
    // Each deletion shrinks the range, so the loop goes back to the first row until none is left;
    // stepping forward could skip rows.
    for (derechos.first(); !derechos.isEmpty(); derechos.first())
        derechos.deleteRecord();
    usuarios.deleteRecord();
    transaccion.commit();
    dm3()->dataset(QStringLiteral("derechos")).refresh();
}
