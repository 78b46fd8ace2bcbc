/*
 * Sends a message by running xdg-email and reports failure as an exception whose text comes from
 * MAPI result codes. SendMail checks its input, builds the arguments, waits a limited time and
 * translates the exit through codigoCorreo and MapiErrorText. The waiting time and the registered
 * dialog opener are held in function-local statics, shared by the whole process.
 */
#include "reports/envio_correo.h"

#include <QProcess>
#include <QStringList>

#include <memory>

namespace {

QString textoExcepcion(const QString& motivo)
{
    return QStringLiteral("Imposible enviar email.\n\nMotivo %1.").arg(motivo);
}

// Turns a result code into the exception SendMail raises; code 25, for instance, gives "MAPI
// triggered an error (Invalid recipients)" as the reason.
[[noreturn]] void fallaMapi(int codigo)
{
    throw tMailFileException(QStringLiteral("MAPI triggered an error (%1)").arg(MapiErrorText(codigo)));
}

// These values must stay in step with the cases of MapiErrorText, which supplies their wording.
constexpr int kNoSoportado = 26;
constexpr int kAdjuntoNoEncontrado = 11;
constexpr int kFalloGeneral = 2;
constexpr int kDestinatariosNoValidos = 25;

} // namespace

// The full sentence is built twice because the base class is initialised before the members and
// holds its own std::string copy. m_motivo keeps the bare reason.
tMailFileException::tMailFileException(const QString& motivo)
    : std::runtime_error(textoExcepcion(motivo).toStdString()), m_motivo(motivo),
      m_mensaje(textoExcepcion(motivo))
{
}

// Code 7 has no case, so it gives "Unknown Error Code: 7"; 0, which stands for success in
// codigoCorreo, would also land in the default.
QString MapiErrorText(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("User cancelled request");
    case 2: return QStringLiteral("General MAPI failure");
    case 3: return QStringLiteral("Logon failure");
    case 4: return QStringLiteral("Disk full");
    case 5: return QStringLiteral("Insufficient memory");
    case 6: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Too many sessions");
    case 9: return QStringLiteral("Too many files open");
    case 10: return QStringLiteral("Too many recipients");
    case 11: return QStringLiteral("Attachment not found");
    case 12: return QStringLiteral("Failed to open attachment");
    case 13: return QStringLiteral("Failed to write attachment");
    case 14: return QStringLiteral("Unknown recipient");
    case 15: return QStringLiteral("Invalid recipient type");
    case 16: return QStringLiteral("No messages");
    case 17: return QStringLiteral("Invalid message");
    case 18: return QStringLiteral("Text too large.");
    case 19: return QStringLiteral("Invalid session");
    case 20: return QStringLiteral("Type not supported");
    case 21: return QStringLiteral("Ambiguous recipient");
    case 22: return QStringLiteral("Message in use");
    case 23: return QStringLiteral("Network failure");
    case 24: return QStringLiteral("Invalid edit fields");
    case 25: return QStringLiteral("Invalid recipients");
    case 26: return QStringLiteral("Not supported");
    default: return QStringLiteral("Unknown Error Code: %1").arg(codigo);
    }
}

int codigoCorreo(bool arrancado, int salida)
{
    // When the program did not start, `salida` is ignored.
    if (!arrancado || salida == 3)
        return kNoSoportado;
    if (salida == 0)
        return 0;
    if (salida == 2)
        return kAdjuntoNoEncontrado;
    // Takes in the -1 that SendMail passes for a crashed process, as well as exits such as 1 or 4.
    return kFalloGeneral;
}

bool direccionSimple(const QString& direccion)
{
    if (direccion.count(QLatin1Char('@')) != 1)
        return false;
    static const QString prohibidos = QStringLiteral(" ?&,;<>\"'");
    for (const QChar c : direccion) {
        // isSpace also covers tabs, line breaks and non-breaking spaces, which the list of
        // characters does not name.
        if (c.isSpace() || c.category() == QChar::Other_Control || prohibidos.contains(c))
            return false;
    }
    return true;
}

void SendMail(const QString& nombreDestinatario, const QString& direccionDestinatario,
              const QString& nombreRemitente, const QString& direccionRemitente,
              const QString& asunto, const QString& texto, const QString& fichero, bool dialogo)
{
    // xdg-email names neither party nor sender, and always opens the client's window.
    Q_UNUSED(nombreDestinatario);
    Q_UNUSED(nombreRemitente);
    Q_UNUSED(dialogo);
    // The checks run before any process is started. An empty address is caught here with its own
    // message, so it does not reach the general address check, which would report code 25.
    if (direccionDestinatario.isEmpty())
        throw tMailFileException(QStringLiteral("Target email address not specified"));
    if (direccionRemitente.isEmpty())
        throw tMailFileException(QStringLiteral("Sender email address not specified"));
    if (texto.isEmpty() && fichero.isEmpty())
        throw tMailFileException(QStringLiteral("Tried to send an empty message (no content or attachment)"));
    if (!direccionSimple(direccionDestinatario))
        fallaMapi(kDestinatariosNoValidos);

    // Each list item reaches the program as one argument, so spaces, quotes and line breaks in the
    // subject or body need no quoting.
    QStringList argumentos{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           asunto.isEmpty() ? QStringLiteral("<Unspecified Subject>") : asunto,
                           QStringLiteral("--body"),
                           texto.isEmpty() ? QStringLiteral("Please see the attached file.") : texto};
    if (!fichero.isEmpty())
        argumentos << QStringLiteral("--attach") << fichero;
    // The recipient goes last, after the options and their values.
    argumentos << direccionDestinatario;

    auto proceso = std::make_unique<QProcess>();
    // The child's output goes to this process's own streams, so there is no pipe that has to be
    // read while waiting.
    proceso->setProcessChannelMode(QProcess::ForwardedChannels);
    proceso->start(QStringLiteral("xdg-email"), argumentos);
    const bool arrancado = proceso->waitForStarted();
    // A false result from the wait is taken to mean that the time ran out. With the initial
    // setting that is after 20000 ms, during which the calling thread is blocked.
    if (arrancado && !proceso->waitForFinished(static_cast<int>(esperaClienteCorreo().count()))) {
        // Still running: the client took the message and its window is open. It is left open (a
        // QProcess deleted while it runs would kill it) and freed when it ends.
        QProcess* abierto = proceso.release();
        // After release() nothing else owns the process object; this connection frees it, and
        // needs an event loop running in its thread to do so.
        QObject::connect(abierto, &QProcess::finished, abierto, &QObject::deleteLater);
        return;
    }
    // An exit code has meaning only after a normal exit, so a crash is passed on as -1 and becomes
    // code 2.
    const bool terminoBien = arrancado && proceso->exitStatus() == QProcess::NormalExit;
    const int codigo = codigoCorreo(arrancado, terminoBien ? proceso->exitCode() : -1);
    if (codigo != 0)
        fallaMapi(codigo);
}

namespace {
// Returns a reference so that the getter and the setter below work on the same value, which is
// created on first use.
std::chrono::milliseconds& espera()
{
    static std::chrono::milliseconds valor{std::chrono::seconds(20)};
    return valor;
}
} // namespace

std::chrono::milliseconds esperaClienteCorreo() { return espera(); }

// The value goes to QProcess::waitForFinished, where a negative number means waiting without
// limit.
void ponEsperaClienteCorreo(std::chrono::milliseconds valor) { espera() = valor; }

namespace dialogoCorreo {

namespace {
// Being created on first use, the opener can be registered even from another source file's static
// initialisers.
Abridor& abridor()
{
    static Abridor registrado;
    return registrado;
}
} // namespace

// Replaces an earlier opener; registering an empty function makes registrado() false again.
void registra(Abridor abre) { abridor() = std::move(abre); }

bool registrado() { return static_cast<bool>(abridor()); }

bool abre(const MensajeCorreo& mensaje)
{
    if (!abridor())
        return false;
    // The call returns when the registered function does. The true below tells that it was called,
    // not that the message was sent.
    abridor()(mensaje);
    return true;
}

} // namespace dialogoCorreo
