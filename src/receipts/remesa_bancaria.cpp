#include "receipts/remesa_bancaria.h"

#include "backoffice/caja_automatica.h"
#include "data/helpers_texto.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/field_names.h"
#include "engine/query.h"
#include "engine/table.h"
#include "receipts/ficheros_remesa.h"

#include <QSet>

#include <optional>
#include <vector>

namespace {

const QString kPendientes = QStringLiteral("pendientea.DB");
const QString kCobros = QStringLiteral("cobrosa.db");
const QString kAlumnos = QStringLiteral("alumnos.db");
const QString kParametros = QStringLiteral("PARAMS.DB");
// Payment method of a bank remittance ("TRANSFERENCIA BANCARIA").
constexpr double kFormaPagoBanco = 2;

QString texto(engine::Table& t, const QString& campo) { return t.field(campo).asString().trimmed(); }
double numero(engine::Table& t, const QString& campo) { return t.field(campo).asFloat(); }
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

// Sets a field from text cut to its width.
void ponTexto(engine::Table& t, const QString& campo, const QString& valor)
{
    engine::Field& f = t.field(campo);
    f.setValue(f.size() > 0 ? valor.left(f.size()) : valor);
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

// A charge chosen for the remittance as it was read, before anything is written: its row of
// pendientea.DB and the account holder of its student.
struct CargoLeido {
    engine::RowId fila = -1;
    engine::Record valores;
    QString titular;
};

// The chosen charges, read in one pass over pendientea.DB with their students: what the file says
// and what moves.
struct Lectura {
    engine::FieldNames campos; // of CargoLeido::valores
    std::vector<CargoLeido> cargos;
    RemesaSepa remesa;
    QString error;

    engine::RowView fila(const CargoLeido& cargo) const { return engine::RowView(campos, cargo.valores); }
};

// The academy as creditor: the picked bank and the company's address.
RemesaSepa cabeceraRemesa(engine::Database& curso, const RemesaBancaria::Opciones& opciones)
{
    RemesaSepa remesa;
    remesa.fechaCargo = opciones.fechaCargo;
    remesa.esquema = opciones.esquema;
    AcreedorSepa& acreedor = remesa.acreedor;
    acreedor.nif = opciones.banco.nif;
    acreedor.sufijo = opciones.banco.sufijoPresentador;
    acreedor.nombre = opciones.banco.titular;
    acreedor.cuenta = {opciones.banco.entidad, opciones.banco.oficina, opciones.banco.dc, opciones.banco.cuenta};
    engine::Table parametros(curso, kParametros);
    parametros.open();
    if (!parametros.isEmpty()) {
        acreedor.direccion = texto(parametros, QStringLiteral("DIRECCION"));
        acreedor.codigoPostal = texto(parametros, QStringLiteral("CP"));
        acreedor.poblacion = texto(parametros, QStringLiteral("POBLACION"));
        acreedor.provincia = texto(parametros, QStringLiteral("PROVINCIA"));
    }
    return remesa;
}

// What the file needs of a student.
struct DatosAlumno {
    QDate alta;
    QString titular;
    QString domicilio;
    CuentaBancaria cuenta;
};

// The students of the given codes. A student's row is long and only these fields are wanted: they
// are read through a query of their own, a few hundred students at a time.
QHash<QString, DatosAlumno> leeAlumnos(engine::Database& curso, const QStringList& codigos)
{
    constexpr qsizetype kPorConsulta = 50;
    QHash<QString, DatosAlumno> alumnos;
    for (qsizetype desde = 0; desde < codigos.size(); desde += kPorConsulta) {
        engine::Query consulta(curso);
        QStringList parametros;
        for (const QString& codigo : codigos.mid(desde, kPorConsulta)) {
            parametros << QStringLiteral(":c%1").arg(parametros.size());
            consulta.setParam(parametros.last().mid(1), codigo);
        }
        consulta.setSql(QStringLiteral("SELECT Codigo, Falta, Titularcta, DOMICILIO, ENTIDAD, OFICINA, DC, CCC "
                                       "FROM alumnos.db WHERE Codigo IN (%1)")
                            .arg(parametros.join(QStringLiteral(", "))));
        consulta.open();
        for (consulta.first(); !consulta.eof(); consulta.next()) {
            const auto campo = [&consulta](const char* nombre) {
                return consulta.field(QString::fromLatin1(nombre)).asString().trimmed();
            };
            alumnos.insert(campo("Codigo"), DatosAlumno{consulta.field(QStringLiteral("Falta")).asDate(),
                                                        campo("Titularcta"), campo("DOMICILIO"),
                                                        {campo("ENTIDAD"), campo("OFICINA"), campo("DC"), campo("CCC")}});
        }
    }
    return alumnos;
}

Lectura leeCargos(engine::Database& curso, engine::Table& pendientes, const RemesaBancaria::Opciones& opciones,
                  const QList<double>& elegidos)
{
    Lectura lectura;
    lectura.remesa = cabeceraRemesa(curso, opciones);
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
    const QHash<QString, DatosAlumno> alumnos = leeAlumnos(curso, codigos);
    lectura.remesa.adeudos.reserve(static_cast<qsizetype>(lectura.cargos.size()));
    for (CargoLeido& cargo : lectura.cargos) {
        const engine::RowView fila = lectura.fila(cargo);
        AdeudoSepa adeudo;
        adeudo.codigoAlumno = texto(fila, QStringLiteral("Cliente"));
        adeudo.nombreAlumno = texto(fila, QStringLiteral("Nomcli"));
        adeudo.importeCentimos = importeEnCentimos(fila.asFloat(QStringLiteral("Pendiente")));
        adeudo.conceptos = conceptosDe(fila);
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

// Raises the remittance counter for this run, its row then held against other desktops until the
// transaction ends (on SQLite the run is the course's one writer from here on); the number and
// the counter's row.
std::pair<double, engine::RowId> tomaNumero(engine::Database& curso)
{
    engine::Table parametros(curso, kParametros);
    parametros.open();
    if (parametros.isEmpty()) {
        parametros.append();
    } else {
        curso.lockRowForWrite(parametros.definition().name, parametros.bookmark().id);
        parametros.edit();
    }
    const double numeroRemesa = numero(parametros, QStringLiteral("Remesa")) + 1;
    parametros.field(QStringLiteral("Remesa")).setValue(numeroRemesa);
    parametros.post();
    return {numeroRemesa, parametros.bookmark().id};
}

// Moves the charges read to the collections with their cash rows, in one pass over the pending
// charges (each deleted with its record lock, so a charge another desktop is editing stops the run).
void mueveCargos(engine::Database& curso, engine::Table& pendientes, const Lectura& lectura, double numeroRemesa,
                 const QDate& hoy)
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

RemesaBancaria::Resultado fallo(const QString& error)
{
    RemesaBancaria::Resultado resultado;
    resultado.error = error;
    return resultado;
}

// What the office is told of the debits in the file.
void sumaAdeudos(const RemesaSepa& remesa, RemesaBancaria::Resultado& resultado)
{
    resultado.cargos = remesa.adeudos.size();
    for (const AdeudoSepa& a : remesa.adeudos)
        resultado.totalCentimos += a.importeCentimos;
}

QString textoNumero(double numero) { return QString::number(numero, 'f', 0); }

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

QString textoElegibilidad(Elegibilidad motivo)
{
    switch (motivo) {
    case Elegibilidad::AlumnoNoExiste:
        return QStringLiteral("Alumno no existe");
    case Elegibilidad::SinDatosBancarios:
    case Elegibilidad::CuentaIncorrecta:
    case Elegibilidad::SinImporte:
        return kDatosBancariosIncorrectos;
    case Elegibilidad::Elegible:
    case Elegibilidad::OtroBanco:
        break;
    }
    return {};
}

RemesaBancaria::RemesaBancaria(engine::Database& curso, QString carpeta, FicheroSepa1914::Reloj reloj)
    : m_curso(curso), m_carpeta(std::move(carpeta)), m_reloj(std::move(reloj))
{
}

RemesaBancaria::~RemesaBancaria() = default;

Eleccion RemesaBancaria::elegibilidad(const QString& cliente, double pendiente, const QString& entidadBanco)
{
    // Opened once: "Seleccionar todos" asks for every pending charge.
    if (!m_alumnos) {
        m_alumnos = std::make_unique<engine::Table>(m_curso, kAlumnos);
        m_alumnos->open();
    }
    engine::Table& alumnos = *m_alumnos;
    if (!alumnos.findKey({cliente.trimmed()}))
        return {Elegibilidad::AlumnoNoExiste, false};
    const bool delBanco = texto(alumnos, QStringLiteral("Entidadn")) == entidadBanco.trimmed();
    const CuentaBancaria cuenta{texto(alumnos, QStringLiteral("ENTIDAD")), texto(alumnos, QStringLiteral("OFICINA")),
                                texto(alumnos, QStringLiteral("DC")), texto(alumnos, QStringLiteral("CCC"))};
    if (cuenta.vacia())
        return {Elegibilidad::SinDatosBancarios, delBanco};
    if (const QString problema = problemaCuenta(cuenta); !problema.isEmpty() || ibanCuenta(cuenta).isEmpty())
        return {Elegibilidad::CuentaIncorrecta, delBanco, problema};
    if (pendiente <= 0)
        return {Elegibilidad::SinImporte, delBanco};
    return {delBanco ? Elegibilidad::Elegible : Elegibilidad::OtroBanco, delBanco};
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

RemesaBancaria::Resultado RemesaBancaria::ejecuta(const Opciones& opciones, const QList<double>& cargos)
{
    if (cargos.isEmpty())
        return fallo(QStringLiteral("No hay vencimientos seleccionados: no se ha generado ningún fichero"));
    // While this run has a file under a temporary name, no other desktop settles the course's files.
    std::optional<FicherosRemesa::Bloqueo> bloqueo;
    try {
        bloqueo.emplace(m_curso);
    } catch (const engine::DbError& e) {
        return fallo(e.is(engine::ErrorCode::RecordLocked)
                         ? QStringLiteral("Otro puesto está generando una remesa de este curso: vuelva a "
                                          "intentarlo cuando termine")
                         : e.error().displayText());
    }
    return opciones.marcar ? conCargos(opciones, cargos) : soloFichero(opciones, cargos);
}

RemesaBancaria::Resultado RemesaBancaria::soloFichero(const Opciones& opciones, const QList<double>& cargos)
{
    Resultado resultado;
    try {
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        const Lectura lectura = leeCargos(m_curso, pendientes, opciones, cargos);
        if (!lectura.error.isEmpty())
            return fallo(lectura.error);
        FicheroSepa1914 fichero(m_carpeta, m_reloj, FicherosRemesa::curso(m_curso));
        if (!fichero.write(lectura.remesa) || !fichero.publish())
            return fallo(fichero.error());
        resultado.fichero = fichero.rutaPublicada();
        sumaAdeudos(lectura.remesa, resultado);
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText());
    }
    resultado.hecho = true;
    return resultado;
}

RemesaBancaria::Resultado RemesaBancaria::conCargos(const Opciones& opciones, const QList<double>& cargos)
{
    const auto paso = [](Paso p) {
        if (pasoDePrueba)
            pasoDePrueba(p);
    };
    FicherosRemesa registro(m_curso, m_carpeta);
    FicheroSepa1914 fichero(m_carpeta, m_reloj, FicherosRemesa::curso(m_curso));
    Resultado resultado;
    engine::RowId filaContador = -1;
    std::optional<engine::Error> falloAlConfirmar;
    try {
        engine::TransactionGuard transaccion(m_curso);
        std::tie(resultado.numero, filaContador) = tomaNumero(m_curso);
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        const Lectura lectura = leeCargos(m_curso, pendientes, opciones, cargos);
        if (!lectura.error.isEmpty())
            return fallo(lectura.error);
        if (!fichero.write(lectura.remesa))
            return fallo(fichero.error());
        paso(Paso::FicheroEscrito);
        mueveCargos(m_curso, pendientes, lectura, resultado.numero, m_reloj().date());
        registro.anota(resultado.numero, fichero);
        sumaAdeudos(lectura.remesa, resultado);
        if (!fichero.intacto())
            return fallo(QStringLiteral("El fichero de remesa ha cambiado o desaparecido antes de guardarlo"));
        paso(Paso::Confirmando);
        try {
            transaccion.commit();
        } catch (const engine::DbError& e) {
            falloAlConfirmar = e.error();
        }
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText()); // rolled back; the temporary file goes with `fichero`
    }
    if (falloAlConfirmar) {
        // Rolled back here, but a server may have committed before its answer was lost: the
        // database says which before the file is deleted.
        const std::optional<bool> guardada = registro.guardada(fichero.nombreFinal(), filaContador);
        if (!guardada) {
            fichero.conserva();
            return fallo(QStringLiteral("No se sabe si la remesa Nº %1 ha llegado a guardarse (%2). Su fichero queda "
                                        "aparte hasta que se pueda comprobar, al abrir de nuevo la remesa o el "
                                        "programa.")
                             .arg(textoNumero(resultado.numero), falloAlConfirmar->displayText()));
        }
        if (!*guardada)
            return fallo(falloAlConfirmar->displayText());
    }
    paso(Paso::Confirmada);
    // Recorded with the remittance: the file stays whatever happens now.
    fichero.conserva();
    resultado.hecho = true;
    if (!fichero.publish()) {
        resultado.aviso = QStringLiteral("La remesa Nº %1 se ha guardado, pero su fichero no ha podido tomar su nombre "
                                         "(%2). Se le dará al abrir de nuevo la remesa o el programa.")
                              .arg(textoNumero(resultado.numero), fichero.error());
        return resultado;
    }
    resultado.fichero = fichero.rutaPublicada();
    paso(Paso::FicheroRenombrado);
    return resultado;
}

QStringList RemesaBancaria::recupera() { return FicherosRemesa(m_curso, m_carpeta).recupera(); }
