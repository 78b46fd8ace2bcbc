/*
 * Turns the chosen pending charges into a bank debit file and, when asked, marks them as remitted.
 * `ejecuta` takes the course's lock and then follows one of two paths: `soloFichero` writes and
 * publishes a file without changing the charges, while `conCargos` ties the file to a database
 * transaction. There the file is written under a temporary name, the charges are moved and the
 * file is noted, the transaction is committed, and only then does the file get its final name.
 * `recupera` settles files that an interrupted run left between those steps.
 */
#include "receipts/remesa_bancaria.h"

#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "receipts/cargos_remesa.h"
#include "receipts/ficheros_remesa.h"

#include <optional>

namespace {

const QString kPendientes = QStringLiteral("pendientea.DB");
const QString kAlumnos = QStringLiteral("alumnos.db");
const QString kParametros = QStringLiteral("PARAMS.DB");

QString texto(engine::Table& t, const QString& campo) { return t.field(campo).asString().trimmed(); }
double numero(engine::Table& t, const QString& campo) { return t.field(campo).asFloat(); }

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
    // Without a parameter row the address stays empty and the remittance goes on.
    if (!parametros.isEmpty()) {
        acreedor.direccion = texto(parametros, QStringLiteral("DIRECCION"));
        acreedor.codigoPostal = texto(parametros, QStringLiteral("CP"));
        acreedor.poblacion = texto(parametros, QStringLiteral("POBLACION"));
        acreedor.provincia = texto(parametros, QStringLiteral("PROVINCIA"));
    }
    return remesa;
}

// Raises the remittance counter for this run, its row then held against other desktops until the
// transaction ends (on SQLite the run is the course's one writer from here on); the number and
// the counter's row.
std::pair<double, engine::RowId> tomaNumero(engine::Database& curso)
{
    engine::Table parametros(curso, kParametros);
    parametros.open();
    if (parametros.isEmpty()) {
        // A course with no parameter row gets one here, so there is nothing to lock yet.
        parametros.append();
    } else {
        // Locked before the counter is read for raising: two desktops that both read 7 would both
        // number their remittance 8.
        curso.lockRowForWrite(parametros.definition().name, parametros.bookmark().id);
        parametros.edit();
    }
    const double numeroRemesa = numero(parametros, QStringLiteral("Remesa")) + 1;
    parametros.field(QStringLiteral("Remesa")).setValue(numeroRemesa);
    parametros.post();
    // The row goes back with the number because, if the commit gets no answer, `conCargos` needs
    // it to ask whether this run was saved.
    return {numeroRemesa, parametros.bookmark().id};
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
    // Adds to the total already in `resultado`, so it is called once for each result. The sum is
    // in whole cents, free of rounding: 100.00 and 25.50 give 12550.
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
    // Three different reasons share one text; a caller that needs to tell them apart must use the
    // value itself.
    case Elegibilidad::SinDatosBancarios:
    case Elegibilidad::CuentaIncorrecta:
    case Elegibilidad::SinImporte:
        return kDatosBancariosIncorrectos;
    // Being at another bank is no fault in the charge, so it has no text, like an eligible one.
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

// The checks run from the student to the account to the amount, and the first that fails is the
// answer: a charge of 0 on a wrong account is reported as a wrong account. Belonging to another
// bank comes last, so `OtroBanco` means that everything else is in order.
Eleccion RemesaBancaria::elegibilidad(const QString& cliente, double pendiente, const QString& entidadBanco)
{
    // Opened once: "Seleccionar todos" asks for every pending charge.
    if (!m_alumnos) {
        m_alumnos = std::make_unique<engine::Table>(m_curso, kAlumnos);
        m_alumnos->open();
    }
    engine::Table& alumnos = *m_alumnos;
    // A successful search also places the table on the student's row, which the reads below depend
    // on.
    if (!alumnos.findKey({cliente.trimmed()}))
        return {Elegibilidad::AlumnoNoExiste, false};
    // Worked out before the checks so that refused charges also carry it, except when there is no
    // student to compare.
    const bool delBanco = texto(alumnos, QStringLiteral("Entidadn")) == entidadBanco.trimmed();
    const CuentaBancaria cuenta{texto(alumnos, QStringLiteral("ENTIDAD")), texto(alumnos, QStringLiteral("OFICINA")),
                                texto(alumnos, QStringLiteral("DC")), texto(alumnos, QStringLiteral("CCC"))};
    if (cuenta.vacia())
        return {Elegibilidad::SinDatosBancarios, delBanco};
    // An account can also fail by giving no IBAN, in which case the problem text returned is
    // empty.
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
    // Only a forecast, since nothing is locked or raised. `conCargos` takes its own number, which
    // is higher if another run came in between.
    return parametros.isEmpty() ? 1 : numero(parametros, QStringLiteral("Remesa")) + 1;
}

RemesaBancaria::Resultado RemesaBancaria::ejecuta(const Opciones& opciones, const QList<double>& cargos)
{
    if (cargos.isEmpty())
        return fallo(QStringLiteral("No hay vencimientos seleccionados: no se ha generado ningún fichero"));
    // While this run has a file under a temporary name, no other desktop settles the course's files.
    std::optional<FicherosRemesa::Bloqueo> bloqueo;
    try {
        // Held in an optional declared outside the `try`, so the lock outlasts this block and
        // covers the whole run below.
        bloqueo.emplace(m_curso);
    } catch (const engine::DbError& e) {
        return fallo(e.is(engine::ErrorCode::RecordLocked)
                         ? QStringLiteral("Otro puesto está generando una remesa de este curso: vuelva a "
                                          "intentarlo cuando termine")
                         : e.error().displayText());
    }
    return opciones.marcar ? conCargos(opciones, cargos) : soloFichero(opciones, cargos);
}

// Uses no transaction and does not touch the counter, so the result carries no remittance number
// and the same charges can be put in a file again.
RemesaBancaria::Resultado RemesaBancaria::soloFichero(const Opciones& opciones, const QList<double>& cargos)
{
    Resultado resultado;
    try {
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        const LecturaRemesa lectura = leeCargosRemesa(m_curso, pendientes, cabeceraRemesa(m_curso, opciones), cargos);
        if (!lectura.error.isEmpty())
            return fallo(lectura.error);
        FicheroSepa1914 fichero(m_carpeta, m_reloj, FicherosRemesa::curso(m_curso));
        // `publish` is reached only after a successful write, and either failure leaves its text
        // in the same `error`.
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
    // These two are declared outside the `try` because they are needed after the transaction is
    // over, to find out how a failed commit ended.
    engine::RowId filaContador = -1;
    std::optional<engine::Error> falloAlConfirmar;
    try {
        engine::TransactionGuard transaccion(m_curso);
        // Taking the number comes first because it locks the counter's row: the charges are then
        // read and moved with other numbered runs kept waiting.
        std::tie(resultado.numero, filaContador) = tomaNumero(m_curso);
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        const LecturaRemesa lectura = leeCargosRemesa(m_curso, pendientes, cabeceraRemesa(m_curso, opciones), cargos);
        if (!lectura.error.isEmpty())
            return fallo(lectura.error);
        // The file is written before any charge is moved, so a full disk or a missing folder ends
        // the run with the charges untouched. Leaving here without a commit also gives the raised
        // counter back.
        if (!fichero.write(lectura.remesa))
            return fallo(fichero.error());
        paso(Paso::FicheroEscrito);
        mueveCargosRemesa(m_curso, pendientes, lectura, resultado.numero, m_reloj().date());
        // Noted inside the same transaction as the moved charges, so both are saved or neither is.
        // After a crash, this note is what links a temporary file to its remittance.
        registro.anota(resultado.numero, fichero);
        sumaAdeudos(lectura.remesa, resultado);
        // Checked as late as possible: past this point the charges count as remitted, and they
        // must not be without their file.
        if (!fichero.intacto())
            return fallo(QStringLiteral("El fichero de remesa ha cambiado o desaparecido antes de guardarlo"));
        paso(Paso::Confirmando);
        // Caught apart from the outer errors because the meaning differs. An error before the
        // commit proves that nothing was saved; an error from the commit itself leaves that open.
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
        // Three answers are possible. With none, the temporary file is kept for `recupera`, since
        // deleting it could leave a saved remittance without its file, and publishing it could
        // send the bank debits that were never recorded.
        if (!guardada) {
            fichero.conserva();
            return fallo(QStringLiteral("No se sabe si la remesa Nº %1 ha llegado a guardarse (%2). Su fichero queda "
                                        "aparte hasta que se pueda comprobar, al abrir de nuevo la remesa o el "
                                        "programa.")
                             .arg(textoNumero(resultado.numero), falloAlConfirmar->displayText()));
        }
        // Known not to be saved: the file has not been conserved, so it goes when `fichero` does.
        if (!*guardada)
            return fallo(falloAlConfirmar->displayText());
    }
    paso(Paso::Confirmada);
    // Recorded with the remittance: the file stays whatever happens now.
    fichero.conserva();
    // Set before publishing, because the remittance is already saved: a failed rename gives a
    // warning with `hecho` still true, so that the office does not run the same charges again.
    // `fichero` in the result stays empty in that case.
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
