/*
 * Decides whether a user may perform an action on an option. tienederecho() asks
 * consultaderecho(), which looks up the option and the user's row and leaves the verdict to
 * derechoConcedido().
 */
#include "data/derechos.h"

#include "core/message_service.h"
#include "data/modules.h"

bool derechoConcedido(const QString& titulo, bool opcionExiste, bool filaExiste, const QString& valorLetra)
{
    if (titulo == QLatin1String("Usuarios"))
        return true;
    return opcionExiste && filaExiste && valorLetra == QLatin1String("S");
}

bool consultaderecho(int usuario, const QString& titulo, const QString& letra)
{
    // Tested before the module is needed, so this title passes even when dm3() gives none.
    if (titulo == QLatin1String("Usuarios"))
        return true;
    Tdm3* module = dm3();
    if (!module)
        return false;
    const QVariant opcion =
        module->dataset(QStringLiteral("opciones")).lookup({QStringLiteral("Titulo")}, {titulo}, QStringLiteral("Opcion"));
    if (opcion.isNull())
        return derechoConcedido(titulo, false, false, {});
    engine::Table& derechos = module->dataset(QStringLiteral("derechos"));
    // Reading a key field tells whether the row exists; the letter's own value could be null in a
    // row that does.
    const QVariant fila =
        derechos.lookup({QStringLiteral("Usuario"), QStringLiteral("Opcion")}, {usuario, opcion}, QStringLiteral("Usuario"));
    const QVariant valor =
        derechos.lookup({QStringLiteral("Usuario"), QStringLiteral("Opcion")}, {usuario, opcion}, letra);
    return derechoConcedido(titulo, true, !fila.isNull(), engine::variantToText(valor));
}

bool tienederecho(int usuario, const QString& titulo, const QString& letra)
{
    if (consultaderecho(usuario, titulo, letra))
        return true;
    mensajeAviso(QStringLiteral(" Acceso denegado "));
    return false;
}
