#include "receipts/cargos_remesa.h"

#include "backoffice/caja_automatica.h"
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

bool esMensual(const engine::RowView& cargo) { return texto(cargo, QStringLiteral("Diario")) == QLatin1String("M"); }

// The descriptions of a receipt that the bank shows the debtor: the monthly texts, or the daily lines.
QStringList conceptosDe(const engine::RowView& cargo)
{
    QStringList conceptos;
    for (int i = 0; i < 5; ++i)
        conceptos << texto(cargo, esMensual(cargo) ? (i == 0 ? QStringLiteral("Descripcion")
                                                             : QStringLiteral("Descripcion%1").arg(i))
                                                   : QStringLiteral("Des") + dosCifras(i + 1));
    return conceptos;
}

// The collection row of a charge sent to the bank.
void anotaCobro(engine::Table& cobros, const engine::RowView& cargo, double remesa, const QDate& hoy)
{
    cobros.append();
    const QStringList comunes = {"Cliente", "Factura", "Serie", "Eb", "Dca", "Dseg"};
    for (const QString& campo : comunes)
        cobros.field(campo).setValue(cargo.value(campo));
    if (esMensual(cargo)) {
        cobros.field(QStringLiteral("Concepto")).setValue(cargo.value(QStringLiteral("Descripcion")));
        for (int i = 1; i <= 6; ++i)
            cobros.field(QStringLiteral("Concepto%1").arg(i)).setValue(cargo.value(QStringLiteral("Descripcion%1").arg(i)));
        cobros.field(QStringLiteral("Diario")).setValue(QStringLiteral("M"));
    } else {
        for (int i = 1; i <= 9; ++i)
            for (const QString& prefijo : {QStringLiteral("Des"), QStringLiteral("D"), QStringLiteral("P")})
                cobros.field(prefijo + dosCifras(i)).setValue(cargo.value(prefijo + dosCifras(i)));
        cobros.field(QStringLiteral("Diario")).setValue(QStringLiteral("D"));
    }
    cobros.field(QStringLiteral("Importe")).setValue(cargo.asFloat(QStringLiteral("Pendiente")));
    cobros.field(QStringLiteral("Fecha")).setValue(hoy);
    cobros.field(QStringLiteral("Fpago")).setValue(kFormaPagoBanco);
    ponTexto(cobros, QStringLiteral("Comentario"), QStringLiteral("N/REMESA Nº %1").arg(remesa));
    cobros.field(QStringLiteral("Remesa")).setValue(remesa);
    cobros.post();
}

// The cash-book row of a charge sent to the bank.
MovimientoCaja movimientoDe(const engine::RowView& cargo, const QString& titular, double remesa)
{
    MovimientoCaja movimiento;
    movimiento.fecha = cargo.asDate(QStringLiteral("Fechafra"));
    movimiento.alumno = texto(cargo, QStringLiteral("Cliente"));
    movimiento.serie = texto(cargo, QStringLiteral("Serie"));
    movimiento.numero = cargo.asFloat(QStringLiteral("Factura"));
    movimiento.concepto = CajaAutomatica::conceptoCobroRecibo(
        movimiento.serie, movimiento.numero, titular.isEmpty() ? texto(cargo, QStringLiteral("Nomcli")) : titular);
    // The money the bank collects is what was still due, not the receipt's first amount.
    movimiento.debe = cargo.asFloat(QStringLiteral("Pendiente"));
    movimiento.formaPago = kFormaPagoBanco;
    movimiento.remesa = remesa;
    return movimiento;
}

} // namespace

QHash<QString, AlumnoRemesa> leeAlumnosRemesa(engine::Database& curso, const QStringList& codigos)
{
    // A student's row is long and only these fields are wanted: they are read through a query of
    // their own, fifty students at a time.
    constexpr qsizetype kPorConsulta = 50;
    QHash<QString, AlumnoRemesa> alumnos;
    for (qsizetype desde = 0; desde < codigos.size(); desde += kPorConsulta) {
        engine::Query consulta(curso);
        QStringList parametros;
        for (const QString& codigo : codigos.mid(desde, kPorConsulta)) {
            parametros << QStringLiteral(":c%1").arg(parametros.size());
            consulta.setParam(parametros.last().mid(1), codigo);
        }
        consulta.setSql(QStringLiteral("SELECT Codigo, Nombre, Falta, Titularcta, DOMICILIO, ENTIDAD, OFICINA, DC, CCC "
                                       "FROM alumnos.db WHERE Codigo IN (%1)")
                            .arg(parametros.join(QStringLiteral(", "))));
        consulta.open();
        for (consulta.first(); !consulta.eof(); consulta.next()) {
            const auto campo = [&consulta](const char* nombre) {
                return consulta.field(QString::fromLatin1(nombre)).asString().trimmed();
            };
            alumnos.insert(campo("Codigo"),
                           AlumnoRemesa{consulta.field(QStringLiteral("Falta")).asDate(), campo("Nombre"),
                                        campo("Titularcta"), campo("DOMICILIO"),
                                        {campo("ENTIDAD"), campo("OFICINA"), campo("DC"), campo("CCC")}});
        }
    }
    return alumnos;
}

LecturaRemesa leeCargosRemesa(engine::Database& curso, engine::Table& pendientes, const RemesaSepa& cabecera,
                             const QList<double>& elegidos)
{
    LecturaRemesa lectura;
    lectura.remesa = cabecera;
    const int campos = pendientes.fieldCount();
    for (int i = 0; i < campos; ++i)
        lectura.campos.add(pendientes.field(i).name(), i);
    engine::Field& autonum = pendientes.field(QStringLiteral("Autonum"));
    const QSet<double> buscados(elegidos.cbegin(), elegidos.cend());
    QStringList codigos;
    for (pendientes.first(); !pendientes.eof(); pendientes.next()) {
        if (!buscados.contains(autonum.asFloat()))
            continue;
        CargoLeido cargo;
        cargo.fila = pendientes.bookmark().id;
        cargo.valores.reserve(campos);
        for (int i = 0; i < campos; ++i)
            cargo.valores << pendientes.field(i).value();
        const QString codigo = texto(lectura.fila(cargo), QStringLiteral("Cliente"));
        if (codigos.isEmpty() || codigos.last() != codigo)
            codigos << codigo;
        lectura.cargos.push_back(std::move(cargo));
    }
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
        if (alumno != alumnos.constEnd()) {
            adeudo.fechaAlta = alumno->alta;
            adeudo.titularCuenta = alumno->titular;
            adeudo.domicilio = alumno->domicilio;
            adeudo.cuenta = alumno->cuenta;
            cargo.titular = alumno->titular;
        }
        const QString problema = compruebaAdeudo(adeudo);
        if (!problema.isEmpty()) {
            lectura.error = QStringLiteral("Recibo %1 %2 de %3: %4")
                                .arg(texto(fila, QStringLiteral("Serie")))
                                .arg(fila.asFloat(QStringLiteral("Factura")))
                                .arg(adeudo.nombreAlumno, problema);
            return lectura;
        }
        lectura.remesa.adeudos << adeudo;
    }
    return lectura;
}

void mueveCargosRemesa(engine::Database& curso, engine::Table& pendientes, const LecturaRemesa& lectura,
                       double numeroRemesa, const QDate& hoy)
{
    QHash<engine::RowId, const CargoLeido*> porFila;
    for (const CargoLeido& cargo : lectura.cargos)
        porFila.insert(cargo.fila, &cargo);
    engine::Table cobros(curso, kCobros);
    cobros.open();
    CajaAutomatica caja(curso);
    size_t movidos = 0;
    for (pendientes.first(); !pendientes.eof();) {
        const auto elegido = porFila.constFind(pendientes.bookmark().id);
        if (elegido == porFila.constEnd()) {
            pendientes.next();
            continue;
        }
        const engine::RowView cargo = lectura.fila(**elegido);
        anotaCobro(cobros, cargo, numeroRemesa, hoy);
        caja.anota(movimientoDe(cargo, (*elegido)->titular, numeroRemesa));
        pendientes.deleteRecord(); // the cursor then stands on the next row
        ++movidos;
    }
    if (movidos != lectura.cargos.size())
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("Un vencimiento seleccionado ya no está pendiente"));
}
