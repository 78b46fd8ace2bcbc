/*
 * Copies a student row into an AlumnoRecibo. Lector looks up the field indexes once, in its
 * constructor, and its lee then fetches values by row position and index. It refers to the cursor
 * without owning it, so the cursor must outlive it and keep its field order.
 */
#include "receipts/alumno_recibo.h"
#include "data/helpers_texto.h"

#include "engine/cursor.h"

// Looks up all the fields again on each call; to go through many rows, keep one Lector.
AlumnoRecibo AlumnoRecibo::lee(engine::Cursor& alumnos, int posicion) { return Lector(alumnos).lee(posicion); }

AlumnoRecibo::Lector::Lector(engine::Cursor& alumnos) : m_alumnos(alumnos)
{
    const auto indice = [&](const QString& campo) { return alumnos.field(campo).index(); };
    m_codigo = indice(QStringLiteral("Codigo"));
    m_nombre = indice(QStringLiteral("Nombre"));
    m_activo = indice(QStringLiteral("Activo"));
    m_eb = indice(QStringLiteral("Eb"));
    m_diario = indice(QStringLiteral("Diario"));
    m_sc = indice(QStringLiteral("Sc"));
    m_seg = indice(QStringLiteral("Seg"));
    m_cuotaAmpa = indice(QStringLiteral("Cuotaampa"));
    m_cuotaSeguro = indice(QStringLiteral("Cuotaseguro"));
    m_cuota = indice(QStringLiteral("cuota"));
    m_cuotasActi = indice(QStringLiteral("cuotasacti"));
    // The names count from 1 and the arrays from 0: i = 0 reads nacti1, and in the next loop
    // Nom01, Cant01 and Pr01.
    for (int i = 0; i < 7; ++i)
        m_actividades[i] = indice(QStringLiteral("nacti%1").arg(i + 1));
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        m_nombresLinea[i] = indice(QStringLiteral("Nom") + n);
        m_cantidades[i] = indice(QStringLiteral("Cant") + n);
        m_precios[i] = indice(QStringLiteral("Pr") + n);
    }
}

AlumnoRecibo AlumnoRecibo::Lector::lee(int posicion) const
{
    const auto valor = [&](int campo) { return m_alumnos.valueAt(posicion, campo); };
    const auto texto = [&](int campo) { return engine::variantToText(valor(campo)); };
    const auto numero = [&](int campo) { return engine::variantToDouble(valor(campo)); };
    // Only a capital "S" counts as yes; an empty field or "s" is no.
    const auto esS = [&](int campo) { return texto(campo) == QLatin1String("S"); };

    AlumnoRecibo a;
    a.codigo = texto(m_codigo);
    a.nombre = texto(m_nombre);
    a.activo = esS(m_activo);
    a.formaPago = texto(m_eb);
    a.sistema = texto(m_diario);
    a.pagaAmpa = esS(m_sc);
    a.pagaSeguro = esS(m_seg);
    a.cuotaAmpa = numero(m_cuotaAmpa);
    a.cuotaSeguro = numero(m_cuotaSeguro);
    a.cuota = numero(m_cuota);
    a.cuotaActividades = numero(m_cuotasActi);
    for (int i = 0; i < 7; ++i)
        a.actividades[i] = texto(m_actividades[i]);
    // Days and price skip numero on purpose, so that an empty field stays distinct from 0.
    for (int i = 0; i < 9; ++i)
        a.lineas[i] = {texto(m_nombresLinea[i]), valor(m_cantidades[i]), valor(m_precios[i])};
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
