/*
 * Turns chosen pending charges into the debits of a bank remittance, and afterwards moves those
 * same charges into collections and cash-book rows. leeCargosRemesa gathers the charges and their
 * students in one LecturaRemesa without writing to the tables, and stops at the first problem with
 * the reason in `error`. mueveCargosRemesa then works from that reading and does not look at
 * `error`, so the caller has to do so between the two calls. Both steps reach the values of a
 * charge by name through the field names that the reading carries.
 */
#include "receipts/cargos_remesa.h"

#include "backoffice/caja_automatica.h"
#include "data/alumnos_por_codigo.h"
#include "data/filas.h"
#include "data/helpers_texto.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/query.h"
#include "engine/table.h"

#include <QHash>
#include <QSet>

namespace {

const QString kCobros = QStringLiteral("cobrosa.db");
// Payment method of a bank remittance ("TRANSFERENCIA BANCARIA").
constexpr double kFormaPagoBanco = 2;

QString texto(const engine::RowView& fila, const QString& campo) { return fila.asString(campo).trimmed(); }

// Daily is the fallback: anything but "M" in Diario, an empty field included, is handled as daily
// detail.
bool esMensual(const engine::RowView& cargo) { return texto(cargo, QStringLiteral("Diario")) == QLatin1String("M"); }

// The descriptions of a receipt that the bank shows the debtor: the monthly texts, or the daily lines.
QStringList conceptosDe(const engine::RowView& cargo)
{
    QStringList conceptos;
    // Five entries come out, empty ones included: Descripcion and Descripcion1 to Descripcion4 for
    // a monthly charge, or Des with dosCifras of 1 to 5 for a daily one. Further lines of the
    // charge are left out of the debit.
    for (int i = 0; i < 5; ++i)
        conceptos << texto(cargo, esMensual(cargo) ? (i == 0 ? QStringLiteral("Descripcion")
                                                             : QStringLiteral("Descripcion%1").arg(i))
                                                   : QStringLiteral("Des") + dosCifras(i + 1));
    return conceptos;
}

// The collection rows of the charges of one remittance. Its fields, and the fields of a charge each
// copies, are found by name once for the whole run.
class AnotadorCobros {
public:
    // `cobros` must be open by now, and a field name that the charge lacks throws here, before any
    // row is appended. The object keeps pointers to fields of `cobros` and a reference to `cargo`,
    // so both must outlive it.
    AnotadorCobros(engine::Table& cobros, const engine::FieldNames& cargo, double remesa, const QDate& hoy)
        : m_cobros(cobros), m_cargo(cargo), m_remesa(remesa), m_hoy(hoy)
    {
        for (const char* campo : {"Cliente", "Factura", "Serie", "Eb", "Dca", "Dseg"})
            m_comunes << copia(QString::fromLatin1(campo), QString::fromLatin1(campo));
        // Monthly texts change name on the way: Descripcion goes to Concepto, and Descripcion1 to
        // Descripcion6 go to Concepto1 to Concepto6.
        m_mensuales << copia(QStringLiteral("Concepto"), QStringLiteral("Descripcion"));
        for (int i = 1; i <= 6; ++i)
            m_mensuales << copia(QStringLiteral("Concepto%1").arg(i), QStringLiteral("Descripcion%1").arg(i));
        // Daily detail keeps its names: nine lines of three fields, 27 copies for a charge.
        for (int i = 1; i <= 9; ++i)
            for (const QString& prefijo : {QStringLiteral("Des"), QStringLiteral("D"), QStringLiteral("P")})
                m_diarias << copia(prefijo + dosCifras(i), prefijo + dosCifras(i));
        m_diario = &cobros.field(QStringLiteral("Diario"));
        m_importe = &cobros.field(QStringLiteral("Importe"));
        m_fecha = &cobros.field(QStringLiteral("Fecha"));
        m_formaPago = &cobros.field(QStringLiteral("Fpago"));
        m_remesaCampo = &cobros.field(QStringLiteral("Remesa"));
        engine::Field& comentario = cobros.field(QStringLiteral("Comentario"));
        const QString texto = QStringLiteral("N/REMESA Nº %1").arg(remesa);
        m_comentario = &comentario;
        // The text is cut to the width of the field, so a width of 10 would leave "N/REMESA N"; a
        // size of 0 is taken as no limit.
        m_textoComentario = comentario.size() > 0 ? texto.left(comentario.size()) : texto;
        m_pendiente = campoDelCargo(QStringLiteral("Pendiente"));
    }

    // The collection row of a charge sent to the bank.
    void anota(const engine::Record& cargo)
    {
        m_cobros.append();
        const engine::RowView fila(m_cargo, cargo);
        const bool mensual = esMensual(fila);
        // The shared fields go first, then only the detail set of the charge's kind; the fields of
        // the other set are not assigned.
        for (const QVector<Copia>* copias : {&m_comunes, mensual ? &m_mensuales : &m_diarias})
            for (const Copia& c : *copias)
                c.destino->setValue(cargo.value(c.origen));
        m_diario->setValue(mensual ? QStringLiteral("M") : QStringLiteral("D"));
        // Importe takes Pendiente, so a charge of 100 with 40 still due is collected as 40.
        m_importe->setValue(engine::variantToDouble(cargo.value(m_pendiente)));
        m_fecha->setValue(m_hoy);
        m_formaPago->setValue(kFormaPagoBanco);
        m_comentario->setValue(m_textoComentario);
        m_remesaCampo->setValue(m_remesa);
        m_cobros.post();
    }

private:
    // A field of the collection row and the field of the charge it takes.
    struct Copia {
        engine::Field* destino;
        // Position in the charge's Record, as numbered by the FieldNames given to the constructor.
        int origen;
    };
    Copia copia(const QString& destino, const QString& origen) const
    {
        return {&m_cobros.field(destino), campoDelCargo(origen)};
    }
    int campoDelCargo(const QString& nombre) const
    {
        // A negative index means that the name is missing; it becomes an error here so that it is
        // never used to read a Record.
        const int i = m_cargo.indexOf(nombre);
        if (i < 0)
            throw engine::DbError(engine::ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(nombre));
        return i;
    }

    engine::Table& m_cobros;
    const engine::FieldNames& m_cargo;
    double m_remesa;
    QDate m_hoy;
    QVector<Copia> m_comunes, m_mensuales, m_diarias;
    engine::Field *m_diario, *m_importe, *m_fecha, *m_formaPago, *m_remesaCampo, *m_comentario;
    QString m_textoComentario;
    int m_pendiente;
};

// The cash-book row of a charge sent to the bank.
MovimientoCaja movimientoDe(const engine::RowView& cargo, const QString& titular, double remesa)
{
    MovimientoCaja movimiento;
    // The cash-book row carries the charge's own Fechafra, whereas the collection row takes the
    // day passed as `hoy`.
    movimiento.fecha = cargo.asDate(QStringLiteral("Fechafra"));
    movimiento.alumno = texto(cargo, QStringLiteral("Cliente"));
    movimiento.serie = texto(cargo, QStringLiteral("Serie"));
    movimiento.numero = cargo.asFloat(QStringLiteral("Factura"));
    // The concept names the account holder, or the charge's Nomcli when the student was not found
    // or has no holder.
    movimiento.concepto = CajaAutomatica::conceptoCobroRecibo(
        movimiento.serie, movimiento.numero, titular.isEmpty() ? texto(cargo, QStringLiteral("Nomcli")) : titular);
    // The money the bank collects is what was still due, not the receipt's first amount.
    movimiento.debe = cargo.asFloat(QStringLiteral("Pendiente"));
    movimiento.formaPago = kFormaPagoBanco;
    movimiento.remesa = remesa;
    return movimiento;
}

} // namespace

// Keys are trimmed codes, so look them up with a trimmed code; the code of a student who was not
// found has no entry.
QHash<QString, AlumnoRemesa> leeAlumnosRemesa(engine::Database& curso, const QStringList& codigos)
{
    QHash<QString, AlumnoRemesa> alumnos;
    leeAlumnosPorCodigo(curso, codigos,
                        {QStringLiteral("Nombre"), QStringLiteral("Falta"), QStringLiteral("Titularcta"),
                         QStringLiteral("DOMICILIO"), QStringLiteral("ENTIDAD"), QStringLiteral("OFICINA"),
                         QStringLiteral("DC"), QStringLiteral("CCC")},
                        [&alumnos](engine::Query& consulta) {
                            const auto campo = [&consulta](const char* nombre) {
                                return consulta.field(QString::fromLatin1(nombre)).asString().trimmed();
                            };
                            alumnos.insert(campo("Codigo"),
                                           AlumnoRemesa{consulta.field(QStringLiteral("Falta")).asDate(),
                                                        campo("Nombre"), campo("Titularcta"), campo("DOMICILIO"),
                                                        {campo("ENTIDAD"), campo("OFICINA"), campo("DC"), campo("CCC")}});
                        });
    return alumnos;
}

LecturaRemesa leeCargosRemesa(engine::Database& curso, engine::Table& pendientes, const RemesaSepa& cabecera,
                             const QList<double>& elegidos)
{
    LecturaRemesa lectura;
    lectura.remesa = cabecera;
    const int campos = pendientes.fieldCount();
    // Names are registered under their position in the table, which is how lectura.fila finds a
    // value inside the rows read below.
    for (int i = 0; i < campos; ++i)
        lectura.campos.add(pendientes.field(i).name(), i);
    // Being a set, it counts a number chosen twice once: {7, 7, 9} looks for two charges, and the
    // check after the loop compares with 2.
    const QSet<double> buscados(elegidos.cbegin(), elegidos.cend());
    // The numbers alone first: only the chosen charges are read whole.
    QStringList codigos;
    for (auto& [fila, valores] :
         pendientes.rowsWhere(pendientes.field(QStringLiteral("Autonum")).index(),
                              [&buscados](const QVariant& autonum) { return buscados.contains(engine::variantToDouble(autonum)); })) {
        CargoLeido cargo{fila, std::move(valores), {}};
        const QString codigo = texto(lectura.fila(cargo), QStringLiteral("Cliente"));
        // Only neighbouring repeats are dropped: charges of students A, A, B, A give the codes A,
        // B, A. The hash of students still ends up with one entry per code.
        if (codigos.isEmpty() || codigos.last() != codigo)
            codigos << codigo;
        lectura.cargos.push_back(std::move(cargo));
    }
    // Fewer charges than numbers means that one is no longer in the table; the whole reading is
    // given up instead of sending part of the choice.
    if (lectura.cargos.size() != static_cast<size_t>(buscados.size())) {
        lectura.error = QStringLiteral("Algún vencimiento seleccionado ya no está pendiente: vuelva a seleccionar");
        return lectura;
    }
    const QHash<QString, AlumnoRemesa> alumnos = leeAlumnosRemesa(curso, codigos);
    lectura.remesa.adeudos.reserve(static_cast<qsizetype>(lectura.cargos.size()));
    for (CargoLeido& cargo : lectura.cargos) {
        const engine::RowView fila = lectura.fila(cargo);
        AdeudoSepa adeudo;
        adeudo.codigoAlumno = texto(fila, QStringLiteral("Cliente"));
        adeudo.nombreAlumno = texto(fila, QStringLiteral("Nomcli"));
        adeudo.importeCentimos = importeEnCentimos(fila.asFloat(QStringLiteral("Pendiente")));
        adeudo.conceptos = conceptosDe(fila);
        adeudo.serie = texto(fila, QStringLiteral("Serie"));
        adeudo.factura = fila.asFloat(QStringLiteral("Factura"));
        const auto alumno = alumnos.constFind(adeudo.codigoAlumno);
        // Without a student the debit keeps its default date, holder, address and account, and
        // compruebaAdeudo decides whether it can go.
        if (alumno != alumnos.constEnd()) {
            adeudo.fechaAlta = alumno->alta;
            adeudo.titularCuenta = alumno->titular;
            adeudo.domicilio = alumno->domicilio;
            adeudo.cuenta = alumno->cuenta;
            // Kept with the charge as well, because mueveCargosRemesa needs it for the cash-book
            // concept.
            cargo.titular = alumno->titular;
        }
        const QString problema = compruebaAdeudo(adeudo);
        // Debits accepted before this one stay in lectura.remesa, so its contents are complete
        // only when `error` is empty.
        if (!problema.isEmpty()) {
            lectura.error = QStringLiteral("Recibo %1 %2 de %3: %4")
                                .arg(texto(fila, QStringLiteral("Serie")))
                                .arg(fila.asFloat(QStringLiteral("Factura")))
                                .arg(adeudo.nombreAlumno, problema);
            return lectura;
        }
        lectura.remesa.adeudos << std::move(adeudo);
    }
    return lectura;
}

// The values needed later are already in `lectura`, so deleting the charges first loses nothing.
// Errors are not caught here: undoing a half-done run is left to the caller's transaction.
void mueveCargosRemesa(engine::Database& curso, engine::Table& pendientes, const LecturaRemesa& lectura,
                       double numeroRemesa, const QDate& hoy)
{
    std::vector<engine::RowId> filas;
    filas.reserve(lectura.cargos.size());
    for (const CargoLeido& cargo : lectura.cargos)
        filas.push_back(cargo.fila);
    // First, so that a charge another desktop is editing stops the run before anything is written.
    if (pendientes.deleteRows(filas) != static_cast<int>(filas.size()))
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("Un vencimiento seleccionado ya no está pendiente"));
    engine::Table cobros(curso, kCobros);
    cobros.open();
    // Built after the table is open, because the constructor looks up its fields at once.
    AnotadorCobros anotador(cobros, lectura.campos, numeroRemesa, hoy);
    CajaAutomatica caja(curso);
    for (const CargoLeido& cargo : lectura.cargos) {
        anotador.anota(cargo.valores);
        caja.anota(movimientoDe(lectura.fila(cargo), cargo.titular, numeroRemesa));
    }
}
