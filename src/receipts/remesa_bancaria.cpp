#include "receipts/remesa_bancaria.h"
#include "data/helpers_texto.h"

#include "backoffice/caja_automatica.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <QFile>

namespace {

const QString kPendientes = QStringLiteral("pendientea.DB");
const QString kCobros = QStringLiteral("cobrosa.db");
const QString kAlumnos = QStringLiteral("alumnos.db");
const QString kParametros = QStringLiteral("PARAMS.DB");
// Payment method of a bank remittance ("TRANSFERENCIA BANCARIA").
constexpr double kFormaPagoBanco = 2;

QString texto(engine::Table& t, const QString& campo) { return t.field(campo).asString().trimmed(); }
double numero(engine::Table& t, const QString& campo) { return t.field(campo).asFloat(); }

bool esMensual(engine::Table& cargo) { return texto(cargo, QStringLiteral("Diario")) == QLatin1String("M"); }

// The descriptions of a receipt that the bank shows the debtor: the monthly texts, or the daily lines.
QStringList conceptosDe(engine::Table& cargo)
{
    QStringList conceptos;
    for (int i = 0; i < 5; ++i)
        conceptos << texto(cargo, esMensual(cargo) ? (i == 0 ? QStringLiteral("Descripcion")
                                                             : QStringLiteral("Descripcion%1").arg(i))
                                                   : QStringLiteral("Des") + dosCifras(i + 1));
    return conceptos;
}

// Sets a field from text cut to its width.
void ponTexto(engine::Table& t, const QString& campo, const QString& valor)
{
    engine::Field& f = t.field(campo);
    f.setValue(f.size() > 0 ? valor.left(f.size()) : valor);
}

bool buscaCargo(engine::Table& pendientes, double autonum)
{
    return pendientes.locate(QStringLiteral("Autonum"), autonum);
}

// The collection row of a charge sent to the bank.
void anotaCobro(engine::Table& cobros, engine::Table& cargo, double remesa, const QDate& hoy)
{
    cobros.append();
    const QStringList comunes = {"Cliente", "Factura", "Serie", "Eb", "Dca", "Dseg"};
    for (const QString& campo : comunes)
        cobros.field(campo).setValue(cargo.field(campo).value());
    if (esMensual(cargo)) {
        cobros.field(QStringLiteral("Concepto")).setValue(cargo.field(QStringLiteral("Descripcion")).value());
        for (int i = 1; i <= 6; ++i)
            cobros.field(QStringLiteral("Concepto%1").arg(i))
                .setValue(cargo.field(QStringLiteral("Descripcion%1").arg(i)).value());
        cobros.field(QStringLiteral("Diario")).setValue(QStringLiteral("M"));
    } else {
        for (int i = 1; i <= 9; ++i)
            for (const QString& prefijo : {QStringLiteral("Des"), QStringLiteral("D"), QStringLiteral("P")})
                cobros.field(prefijo + dosCifras(i)).setValue(cargo.field(prefijo + dosCifras(i)).value());
        cobros.field(QStringLiteral("Diario")).setValue(QStringLiteral("D"));
    }
    cobros.field(QStringLiteral("Importe")).setValue(numero(cargo, QStringLiteral("Pendiente")));
    cobros.field(QStringLiteral("Fecha")).setValue(hoy);
    cobros.field(QStringLiteral("Fpago")).setValue(kFormaPagoBanco);
    ponTexto(cobros, QStringLiteral("Comentario"), QStringLiteral("N/REMESA Nº %1").arg(remesa));
    cobros.field(QStringLiteral("Remesa")).setValue(remesa);
    cobros.post();
}

} // namespace

BancoRemesa BancoRemesa::deFila(engine::Table& bancos)
{
    BancoRemesa b;
    b.entidad = texto(bancos, QStringLiteral("Entidad"));
    b.oficina = texto(bancos, QStringLiteral("Oficina"));
    b.dc = texto(bancos, QStringLiteral("Dc"));
    b.cuenta = texto(bancos, QStringLiteral("Ccclib"));
    b.titular = texto(bancos, QStringLiteral("Titular"));
    b.nif = texto(bancos, QStringLiteral("Nif"));
    b.sufijoPresentador = texto(bancos, QStringLiteral("Sufijopres"));
    b.nombre = texto(bancos, QStringLiteral("Nombre"));
    return b;
}

QString textoElegibilidad(Elegibilidad eleccion)
{
    switch (eleccion) {
    case Elegibilidad::AlumnoNoExiste:
        return QStringLiteral("Alumno no existe");
    case Elegibilidad::DatosIncorrectos:
        return kDatosBancariosIncorrectos;
    default:
        return {};
    }
}

RemesaBancaria::RemesaBancaria(engine::Database& curso, QString carpeta, FicheroSepa1914::Reloj reloj)
    : m_curso(curso), m_carpeta(std::move(carpeta)), m_reloj(std::move(reloj))
{
}

RemesaBancaria::~RemesaBancaria() = default;

Elegibilidad RemesaBancaria::elegibilidad(const QString& cliente, double pendiente, const QString& entidadBanco)
{
    // Opened once: "Seleccionar todos" asks for every pending charge.
    if (!m_alumnos) {
        m_alumnos = std::make_unique<engine::Table>(m_curso, kAlumnos);
        m_alumnos->open();
    }
    engine::Table& alumnos = *m_alumnos;
    if (!alumnos.findKey({cliente.trimmed()}))
        return Elegibilidad::AlumnoNoExiste;
    const CuentaBancaria cuenta{texto(alumnos, QStringLiteral("ENTIDAD")), texto(alumnos, QStringLiteral("OFICINA")),
                                texto(alumnos, QStringLiteral("DC")), texto(alumnos, QStringLiteral("CCC"))};
    if (ibanCuenta(cuenta).isEmpty() || pendiente <= 0)
        return Elegibilidad::DatosIncorrectos;
    if (texto(alumnos, QStringLiteral("Entidadn")) != entidadBanco.trimmed())
        return Elegibilidad::OtroBanco;
    return Elegibilidad::Elegible;
}

QString RemesaBancaria::avisoFechaCargo(const QDate& fechaCargo) const
{
    return fechaCargoPideConfirmacion(fechaCargo, m_reloj().date()) ? textoAvisoFechaCargo(fechaCargo) : QString();
}

double RemesaBancaria::siguienteNumero()
{
    engine::Table parametros(m_curso, kParametros);
    parametros.open();
    return parametros.isEmpty() ? 1 : numero(parametros, QStringLiteral("Remesa")) + 1;
}

RemesaSepa RemesaBancaria::remesaDe(const Opciones& opciones, const QList<double>& cargos, QString& error)
{
    RemesaSepa remesa;
    remesa.fechaCargo = opciones.fechaCargo;
    remesa.esquema = opciones.esquema;
    AcreedorSepa& acreedor = remesa.acreedor;
    acreedor.nif = opciones.banco.nif;
    acreedor.sufijo = opciones.banco.sufijoPresentador;
    acreedor.nombre = opciones.banco.titular;
    acreedor.cuenta = {opciones.banco.entidad, opciones.banco.oficina, opciones.banco.dc, opciones.banco.cuenta};
    engine::Table parametros(m_curso, kParametros);
    parametros.open();
    if (!parametros.isEmpty()) {
        acreedor.direccion = texto(parametros, QStringLiteral("DIRECCION"));
        acreedor.codigoPostal = texto(parametros, QStringLiteral("CP"));
        acreedor.poblacion = texto(parametros, QStringLiteral("POBLACION"));
        acreedor.provincia = texto(parametros, QStringLiteral("PROVINCIA"));
    }

    engine::Table pendientes(m_curso, kPendientes);
    pendientes.open();
    engine::Table alumnos(m_curso, kAlumnos);
    alumnos.open();
    for (pendientes.first(); !pendientes.eof(); pendientes.next()) {
        if (!cargos.contains(numero(pendientes, QStringLiteral("Autonum"))))
            continue;
        AdeudoSepa adeudo;
        adeudo.codigoAlumno = texto(pendientes, QStringLiteral("Cliente"));
        adeudo.nombreAlumno = texto(pendientes, QStringLiteral("Nomcli"));
        adeudo.importeCentimos = importeEnCentimos(numero(pendientes, QStringLiteral("Pendiente")));
        adeudo.conceptos = conceptosDe(pendientes);
        if (alumnos.locate(QStringLiteral("Codigo"), adeudo.codigoAlumno)) {
            adeudo.fechaAlta = alumnos.field(QStringLiteral("Falta")).asDate();
            adeudo.titularCuenta = texto(alumnos, QStringLiteral("Titularcta"));
            adeudo.domicilio = texto(alumnos, QStringLiteral("DOMICILIO"));
            adeudo.cuenta = {texto(alumnos, QStringLiteral("ENTIDAD")), texto(alumnos, QStringLiteral("OFICINA")),
                             texto(alumnos, QStringLiteral("DC")), texto(alumnos, QStringLiteral("CCC"))};
        }
        const QString problema = compruebaAdeudo(adeudo);
        if (!problema.isEmpty()) {
            error = QStringLiteral("Recibo %1 %2 de %3: %4")
                        .arg(texto(pendientes, QStringLiteral("Serie")))
                        .arg(numero(pendientes, QStringLiteral("Factura")))
                        .arg(adeudo.nombreAlumno, problema);
            return {};
        }
        remesa.adeudos << adeudo;
    }
    if (remesa.adeudos.size() != cargos.size())
        error = QStringLiteral("Algún vencimiento seleccionado ya no está pendiente: vuelva a seleccionar");
    return remesa;
}

double RemesaBancaria::mueveCargos(const QList<double>& cargos)
{
    // The counter's row stays locked until the end: another desktop's run waits for this number.
    engine::Table parametros(m_curso, kParametros);
    parametros.open();
    if (parametros.isEmpty()) {
        parametros.append();
    } else {
        m_curso.lockRowForWrite(parametros.definition().name, parametros.bookmark().id);
        parametros.edit();
    }
    const double numeroRemesa = numero(parametros, QStringLiteral("Remesa")) + 1;

    engine::Table pendientes(m_curso, kPendientes);
    pendientes.open();
    engine::Table cobros(m_curso, kCobros);
    cobros.open();
    engine::Table alumnos(m_curso, kAlumnos);
    alumnos.open();
    CajaAutomatica caja(m_curso);
    const QDate hoy = m_reloj().date();
    for (double autonum : cargos) {
        if (!buscaCargo(pendientes, autonum))
            throw engine::DbError(engine::ErrorCode::General,
                                  QStringLiteral("Un vencimiento seleccionado ya no está pendiente"));
        anotaCobro(cobros, pendientes, numeroRemesa, hoy);
        MovimientoCaja movimiento;
        movimiento.fecha = pendientes.field(QStringLiteral("Fechafra")).asDate();
        movimiento.alumno = texto(pendientes, QStringLiteral("Cliente"));
        movimiento.serie = texto(pendientes, QStringLiteral("Serie"));
        movimiento.numero = numero(pendientes, QStringLiteral("Factura"));
        const QString titular = alumnos.locate(QStringLiteral("Codigo"), movimiento.alumno)
                                    ? texto(alumnos, QStringLiteral("Titularcta"))
                                    : QString();
        movimiento.concepto = CajaAutomatica::conceptoCobroRecibo(
            movimiento.serie, movimiento.numero, titular.isEmpty() ? texto(pendientes, QStringLiteral("Nomcli")) : titular);
        // The money the bank collects is what was still due, not the receipt's first amount.
        movimiento.debe = numero(pendientes, QStringLiteral("Pendiente"));
        movimiento.formaPago = kFormaPagoBanco;
        movimiento.remesa = numeroRemesa;
        caja.anota(movimiento);
        pendientes.deleteRecord();
    }
    parametros.field(QStringLiteral("Remesa")).setValue(numeroRemesa);
    parametros.post();
    return numeroRemesa;
}

RemesaBancaria::Resultado RemesaBancaria::ejecuta(const Opciones& opciones, const QList<double>& cargos)
{
    Resultado resultado;
    if (cargos.isEmpty()) {
        resultado.error = QStringLiteral("No hay vencimientos seleccionados: no se ha generado ningún fichero");
        return resultado;
    }
    QString error;
    const RemesaSepa remesa = remesaDe(opciones, cargos, error);
    if (!error.isEmpty()) {
        resultado.error = error;
        return resultado;
    }
    FicheroSepa1914 fichero(m_carpeta, m_reloj);
    if (!fichero.write(remesa)) {
        resultado.error = fichero.error();
        return resultado;
    }
    for (const AdeudoSepa& a : remesa.adeudos)
        resultado.totalCentimos += a.importeCentimos;
    resultado.cargos = remesa.adeudos.size();

    if (!opciones.marcar) {
        if (!fichero.publish()) {
            resultado.error = fichero.error();
            return resultado;
        }
        resultado.fichero = fichero.rutaPublicada();
        resultado.hecho = true;
        return resultado;
    }

    try {
        engine::TransactionGuard transaccion(m_curso);
        const double numeroRemesa = mueveCargos(cargos);
        if (!fichero.publish()) {
            resultado.error = fichero.error();
            return resultado; // the guard rolls the moves back
        }
        try {
            transaccion.commit();
        } catch (...) {
            QFile::remove(fichero.rutaPublicada());
            throw;
        }
        resultado.numero = numeroRemesa;
    } catch (const engine::DbError& e) {
        resultado.error = e.error().displayText();
        return resultado;
    }
    resultado.fichero = fichero.rutaPublicada();
    resultado.hecho = true;
    return resultado;
}

Elegibilidad SeleccionRemesa::elige(RemesaBancaria& remesa, double autonum, const QString& cliente, double pendiente,
                                    const QString& entidadBanco)
{
    if (contiene(autonum))
        return Elegibilidad::Elegible;
    const Elegibilidad eleccion = remesa.elegibilidad(cliente, pendiente, entidadBanco);
    if (eleccion == Elegibilidad::Elegible) {
        const qint64 centimos = importeEnCentimos(pendiente);
        m_cargos.insert(autonum, centimos);
        m_orden << autonum;
        m_centimos += centimos;
    }
    return eleccion;
}

void SeleccionRemesa::quita(double autonum)
{
    const auto it = m_cargos.constFind(autonum);
    if (it == m_cargos.constEnd())
        return;
    m_centimos -= it.value();
    m_cargos.erase(it);
    m_orden.removeOne(autonum);
}

void SeleccionRemesa::anula()
{
    m_cargos.clear();
    m_orden.clear();
    m_centimos = 0;
}

QList<double> SeleccionRemesa::cargos() const { return m_orden; }
