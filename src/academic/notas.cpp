/*
 * Starts monthly marks sheets, copies a group's sheets of one month into a work table, and holds
 * the fixed lists both sides rely on: month names, school order, and each tick field with its
 * picture. A new sheet stores the month as number and as name; the copy selects by the number
 * alone. nuevaHoja leaves the posting to its caller, while copiaHojasMes posts and commits its own
 * rows.
 */
#include "academic/notas.h"

#include "data/alumnos_por_codigo.h"
#include "engine/database.h"
#include "engine/table.h"

#include <utility>
#include <vector>

namespace notas {

namespace {

const QString kAuto = QStringLiteral("Auto");

} // namespace

QString nombreMes(int mes)
{
    static const char* const kNombres[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                                           "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    // Keeps the index inside the twelve names: month 10 reads position 9, "OCTUBRE", while 0 or 13
    // gives an empty text.
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(kNombres[mes - 1]);
}

const QVector<int>& mesesCurso()
{
    static const QVector<int> meses = {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return meses;
}

const QVector<Marca>& marcas()
{
    static const QVector<Marca> lista = [] {
        QVector<Marca> m = {{"Evalexe", "g1"},  {"Evalmb", "g2"},   {"Evalb", "g3"},    {"Evalsu", "g4"},
                            {"Evalin", "g5"},   {"Evalmd", "g6"},   {"Compomb", "g7"},  {"Compob", "g8"},
                            {"Compodi", "g9"},  {"Compoin", "g10"}, {"Compotr", "g11"}, {"Partima", "g12"},
                            {"Partiac", "g13"}, {"Partino", "g14"}, {"Partipa", "g15"}};
        static const char* const kGrupos[][13] = {
            {"Gr1", "gr1", "Gr2", "gr2", "Gr3", "gr3", "Gr4", "gr4", "Gr5", "gr5", "Gr6", "gr6", nullptr},
            {"Re1", "re1", "Re2", "re2", "Re3", "re3", "Re4", "re4", "Re5", "re5", "Re6", "re6", nullptr},
            {"Cl1", "cl1", "Cl2", "cl2", "Cl3", "cl3", "Cl4", "cl4", "Cl5", "cl5", "Cl6", "cl6", nullptr},
            {"Ca1", "ca1", "Ca2", "ca2", "Ca3", "ca3", "Ca4", "ca4", "Ca5", "ca5", "Ca6", "ca6", nullptr},
            {"Co1", "co1", "Co2", "co2", "Co3", "co3", "Co4", "co4", "Co5", "co5", "Co6", "co6", nullptr},
            {"Pr1", "pr1", "Pr2", "pr2", "Pr3", "pr3", "Pr4", "pr4", nullptr},
        };
        // Each row holds field and picture in turn, hence the step of 2, and ends in nullptr
        // because the last row is shorter. Five rows of 6 pairs and one of 4 add 34 ticks to the
        // 15 above, 49 in all.
        for (const auto& grupo : kGrupos)
            for (int i = 0; grupo[i]; i += 2)
                m.append(Marca{grupo[i], grupo[i + 1]});
        return m;
    }();
    return lista;
}

// Spaces around the letter are ignored but its case is not: " S " is ticked, "s" is not.
bool marcada(const QString& valor) { return valor.trimmed() == QLatin1String("S"); }

void nuevaHoja(engine::Table& lgnota, engine::Table& lgru, const QDate& hoy)
{
    // The member's values are gathered before the append, so if the name lookup throws, lgnota has
    // not yet entered insert mode.
    const QVariant codigo = lgru.field(QStringLiteral("Codigo")).value();
    const QString alumno = lgru.field(QStringLiteral("Alumno")).asString();
    const QString nombre = engine::variantToText(campoDeAlumno(lgnota.database(), alumno, QStringLiteral("Nombre")));
    lgnota.append();
    lgnota.field(QStringLiteral("Codigo")).setValue(codigo);
    lgnota.field(QStringLiteral("Alumno")).setValue(alumno);
    lgnota.field(QStringLiteral("Nombre")).setValue(nombre);
    lgnota.field(QStringLiteral("Fecha")).setValue(hoy);
    lgnota.field(QStringLiteral("Mes")).setValue(hoy.month());
    lgnota.field(QStringLiteral("Lmes")).setValue(nombreMes(hoy.month()));
}

int copiaHojasMes(engine::Table& tmpn, engine::Table& notas, double grupo, int mes)
{
    if (!tmpn.isOpen())
        tmpn.open();
    // Opened before the work table is emptied, so a failure halfway also brings back the rows
    // deleted here.
    engine::TransactionGuard transaccion(tmpn.database());
    tmpn.deleteAll();
    // The group is the first field of this order, so a range on it alone takes in all its
    // students, and their sheets are copied in student code order.
    notas.setIndexFieldNames(QStringLiteral("Codigo;Alumno"));
    notas.setRange({grupo}, {grupo});
    // The fields both tables have (`Auto` excepted), paired once for every sheet copied.
    std::vector<std::pair<engine::Field*, engine::Field*>> pares;
    for (int i = 0; i < tmpn.fieldCount(); ++i) {
        engine::Field& destino = tmpn.field(i);
        if (destino.name().compare(kAuto, Qt::CaseInsensitive) == 0)
            continue;
        // Pairing goes by name, not position; a field that notas lacks is skipped and gets no
        // value from the copy.
        if (engine::Field* origen = notas.findField(destino.name()))
            pares.emplace_back(&destino, origen);
    }
    engine::Field& mesDeHoja = notas.field(QStringLiteral("Mes"));
    int copiadas = 0;
    for (notas.first(); !notas.eof(); notas.next()) {
        // The month is not part of the index, so the whole group is walked and other months are
        // passed over here.
        if (mesDeHoja.asFloat() != mes)
            continue;
        tmpn.append();
        for (const auto& [destino, origen] : pares)
            destino->setValue(origen->value());
        tmpn.post();
        ++copiadas;
    }
    // The caller's table loses its range but stays in the "Codigo;Alumno" order set above.
    notas.cancelRange();
    transaccion.commit();
    return copiadas;
}

} // namespace notas
