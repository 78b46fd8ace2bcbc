/*
 * Keeps the rights table in line with users and options, one row per pair. creaDerechosIniciales
 * fills in a user who has no rows, actualizaOpciones adds the missing pairs for all users, and
 * marcaDerechos sets the letters on a dataset the caller has open. The first two write through a
 * table of their own and then refresh the data module's dataset, which would otherwise not show
 * the new rows.
 */
#include "shell/derechos_usuario.h"

#include "data/data_module.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/table.h"

#include <QScopeGuard>

#include <vector>

namespace {

std::vector<double> numerosDeOpcion()
{
    engine::Table opciones(kAliasComun, QStringLiteral("opciones.db"));
    opciones.open();
    std::vector<double> numeros;
    for (opciones.first(); !opciones.eof(); opciones.next())
        numeros.push_back(opciones.field(QStringLiteral("Opcion")).asFloat());
    return numeros;
}

std::vector<int> codigosDeUsuario()
{
    engine::Table usuarios(kAliasComun, QStringLiteral("usuarios.db"));
    usuarios.open();
    std::vector<int> codigos;
    for (usuarios.first(); !usuarios.eof(); usuarios.next())
        codigos.push_back(static_cast<int>(usuarios.field(QStringLiteral("Codigo")).asInteger()));
    return codigos;
}

// An empty `valor` stores null in each letter rather than an empty string.
void anadeFila(engine::Table& derechos, int usuario, double opcion, const QString& valor)
{
    derechos.append();
    derechos.field(QStringLiteral("Usuario")).setValue(usuario);
    derechos.field(QStringLiteral("Opcion")).setValue(opcion);
    for (const QString& letra : kLetrasDerecho)
        derechos.field(letra).setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
    derechos.post();
}

} // namespace

void creaDerechosIniciales(int usuario)
{
    engine::Table derechos(kAliasComun, QStringLiteral("derechos.DB"));
    derechos.open();
    // The range narrows the table to this user, so the isEmpty test below ignores other users'
    // rows.
    derechos.setRange({usuario}, {usuario});
    if (!derechos.isEmpty())
        return;
    engine::TransactionGuard transaccion(derechos.database());
    for (double opcion : numerosDeOpcion())
        anadeFila(derechos, usuario, opcion, QStringLiteral("N"));
    transaccion.commit();
    dm3()->dataset(QStringLiteral("derechos")).refresh();
}

void actualizaOpciones()
{
    engine::Table derechos(kAliasComun, QStringLiteral("derechos.DB"));
    derechos.open();
    // Read once, before the loops. With 3 users and 40 options there are 120 key searches, and
    // just the missing pairs are written.
    const std::vector<double> opciones = numerosDeOpcion();
    engine::TransactionGuard transaccion(derechos.database());
    for (int usuario : codigosDeUsuario())
        for (double opcion : opciones)
            if (!derechos.findKey({usuario, opcion}))
                anadeFila(derechos, usuario, opcion, QString());
    transaccion.commit();
    dm3()->dataset(QStringLiteral("derechos")).refresh();
}

void marcaDerechos(engine::Table& derechos, const QString& valor)
{
    derechos.disableControls();
    {
        // Turns the controls back on even when a post throws; otherwise the grids would stay
        // frozen.
        const auto reanuda = qScopeGuard([&derechos] { derechos.enableControls(); });
        for (derechos.first(); !derechos.eof(); derechos.next()) {
            derechos.edit();
            for (const QString& letra : kLetrasDerecho)
                derechos.field(letra).setValue(valor);
            derechos.post();
        }
    }
    derechos.first();
}
