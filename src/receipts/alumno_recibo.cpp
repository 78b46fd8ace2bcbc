#include "receipts/alumno_recibo.h"
#include "data/helpers_texto.h"

#include "engine/cursor.h"

AlumnoRecibo AlumnoRecibo::lee(engine::Cursor& alumnos, int posicion)
{
    const auto valor = [&](const QString& campo) { return alumnos.valueAt(posicion, alumnos.field(campo).index()); };
    const auto texto = [&](const QString& campo) { return engine::variantToText(valor(campo)); };
    const auto numero = [&](const QString& campo) { return engine::variantToDouble(valor(campo)); };
    const auto esS = [&](const QString& campo) { return texto(campo) == QLatin1String("S"); };

    AlumnoRecibo a;
    a.codigo = texto(QStringLiteral("Codigo"));
    a.nombre = texto(QStringLiteral("Nombre"));
    a.activo = esS(QStringLiteral("Activo"));
    a.formaPago = texto(QStringLiteral("Eb"));
    a.sistema = texto(QStringLiteral("Diario"));
    a.pagaAmpa = esS(QStringLiteral("Sc"));
    a.pagaSeguro = esS(QStringLiteral("Seg"));
    a.cuotaAmpa = numero(QStringLiteral("Cuotaampa"));
    a.cuotaSeguro = numero(QStringLiteral("Cuotaseguro"));
    a.cuota = numero(QStringLiteral("cuota"));
    a.cuotaActividades = numero(QStringLiteral("cuotasacti"));
    for (int i = 0; i < 7; ++i)
        a.actividades[i] = texto(QStringLiteral("nacti%1").arg(i + 1));
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        a.lineas[i] = {texto(QStringLiteral("Nom") + n), valor(QStringLiteral("Cant") + n),
                       valor(QStringLiteral("Pr") + n)};
    }
    return a;
}

double AlumnoRecibo::importeActividades() const
{
    return sistema == QLatin1String("O") ? cuota : cuotaActividades;
}

QString AlumnoRecibo::serieDe(const QString& formaPago)
{
    return formaPago == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B");
}
