/*
 * Checks SendMail against a stub xdg-email placed on PATH by CorreoFalso. Some tests compare the
 * exact arguments the client receives, others the reason carried by tMailFileException when a
 * message is refused or the client fails. motivoDe() turns both outcomes into one text, so that
 * tables of cases can compare them. The stub must be alive while SendMail runs, since its
 * destruction ends the changed PATH.
 */
#include "reports/envio_correo.h"

#include "correo_fixture.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <csignal>
#include <sys/types.h>

namespace {

// Runs the sending and returns the reason of the failure, or "(enviado)" when nothing is thrown.
// On the way it checks that mensaje() wraps the reason in the fixed sentence and that what() gives
// the same text. Other exception types are not caught and fail the test.
QString motivoDe(const std::function<void()>& envio)
{
    try {
        envio();
    } catch (const tMailFileException& error) {
        EXPECT_EQ(error.mensaje(), QStringLiteral("Imposible enviar email.\n\nMotivo %1.").arg(error.motivo()));
        EXPECT_EQ(QString::fromStdString(error.what()), error.mensaje());
        return error.motivo();
    }
    return QStringLiteral("(enviado)");
}

TEST(SendMail, PasaAlClienteAsuntoTextoAdjuntoYDireccion)
{
    CorreoFalso cliente;
    SendMail({}, "ana@academia.es", {}, "oficina@academia.es", QStringLiteral("FRA Nº 12"),
             QStringLiteral("Adjuntamos su factura.\nUn saludo"), "/tmp/exportar/12.pdf", true);
    EXPECT_EQ(cliente.argumentos(),
              (QStringList{"--utf8", "--subject", QStringLiteral("FRA Nº 12"), "--body",
                           QStringLiteral("Adjuntamos su factura.\nUn saludo"), "--attach", "/tmp/exportar/12.pdf",
                           "ana@academia.es"}));
}

TEST(SendMail, SinAsuntoNiTextoConAdjuntoUsaLosTextosPorDefecto)
{
    CorreoFalso cliente;
    // Both defaults appear together here: the text can be empty because there is an attachment to
    // send. With neither, the message is refused.
    SendMail({}, "ana@academia.es", {}, "oficina@academia.es", {}, {}, "/tmp/a.pdf", false);
    EXPECT_EQ(cliente.argumentos(),
              (QStringList{"--utf8", "--subject", "<Unspecified Subject>", "--body", "Please see the attached file.",
                           "--attach", "/tmp/a.pdf", "ana@academia.es"}));
}

TEST(SendMail, SinAdjuntoNoPasaAttach)
{
    CorreoFalso cliente;
    SendMail({}, "ana@academia.es", {}, "oficina@academia.es", "Aviso", "Texto", {}, true);
    EXPECT_EQ(cliente.argumentos(), (QStringList{"--utf8", "--subject", "Aviso", "--body", "Texto", "ana@academia.es"}));
}

// The checks come in this order, and none of them starts the mail client.
TEST(SendMail, RechazaSinLlamarAlCliente)
{
    struct Caso {
        QString para, de, asunto, texto, fichero, motivo;
    };
    // The order of the checks shows in the first rows: with everything empty the recipient is
    // reported, and with a recipient but no sender, the sender. The fourth row has a subject only,
    // which does not count as content. The last address has a dot and a plus sign and must pass.
    const Caso casos[] = {
        {"", "", "", "", "", "Target email address not specified"},
        {"", "o@a.es", "A", "T", "/f", "Target email address not specified"},
        {"a@b.es", "", "", "", "", "Sender email address not specified"},
        {"a@b.es", "o@a.es", "Asunto", "", "", "Tried to send an empty message (no content or attachment)"},
        {"a@b.es?attach=x", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a@b.es,c@d.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a@b.es&cc=c@d.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"Ana <a@b.es>", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a@b.es;c@d.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a\"@b.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a@b.es\nbcc", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"ab.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"a@b@c.es", "o@a.es", "A", "T", "", "MAPI triggered an error (Invalid recipients)"},
        {"ana.garcia+fras@academia.es", "o@a.es", "A", "T", "", "(enviado)"},
    };
    for (const Caso& c : casos) {
        // A new stub for each case starts with no argument file. Otherwise llamado() would still
        // be true after an earlier case had been sent.
        CorreoFalso cliente;
        EXPECT_EQ(motivoDe([&] { SendMail({}, c.para, {}, c.de, c.asunto, c.texto, c.fichero, true); }), c.motivo)
            << c.para.toStdString();
        EXPECT_EQ(cliente.llamado(), c.motivo == "(enviado)") << c.para.toStdString();
    }
}

TEST(SendMail, LaSalidaDelClienteDaElMotivo)
{
    // Exit codes 2 and 3 have reasons of their own. 1 and 4 share the general one, so a code
    // without its own text still counts as a failure.
    const std::pair<int, QString> casos[] = {
        {3, "MAPI triggered an error (Not supported)"},
        {2, "MAPI triggered an error (Attachment not found)"},
        {1, "MAPI triggered an error (General MAPI failure)"},
        {4, "MAPI triggered an error (General MAPI failure)"},
        {0, "(enviado)"},
    };
    for (const auto& [salida, motivo] : casos) {
        CorreoFalso cliente(salida);
        EXPECT_EQ(motivoDe([] { SendMail({}, "a@b.es", {}, "o@a.es", "A", "T", {}, true); }), motivo) << salida;
    }
}

TEST(SendMail, SinClienteDeCorreoNoEsPosible)
{
    // PATH then holds only the stub's own folder, without the system ones, so an xdg-email
    // installed on the machine is not found either.
    CorreoFalso ninguno(0, false);
    EXPECT_EQ(motivoDe([] { SendMail({}, "a@b.es", {}, "o@a.es", "A", "T", {}, true); }),
              "MAPI triggered an error (Not supported)");
}

// A client whose window stays open keeps xdg-email running: the message is taken as handed over
// after the wait, and the client is left open.
TEST(SendMail, UnClienteQueSigueAbiertoNoDetieneElPrograma)
{
    CorreoFalso cliente(0, true, true);
    const auto antes = esperaClienteCorreo();
    // The stub sleeps for 30 seconds, so a wait of 500 milliseconds ends well before it does and
    // leaves time for it to write its files.
    ponEsperaClienteCorreo(std::chrono::milliseconds(500));
    // The wait is shared by the whole program. The guard restores it even when an assertion leaves
    // the test early.
    const auto restaura = qScopeGuard([antes] { ponEsperaClienteCorreo(antes); });

    EXPECT_EQ(motivoDe([] { SendMail({}, "a@b.es", {}, "o@a.es", "A", "T", {}, true); }), "(enviado)");

    // The script writes its process id and then replaces itself with sleep, which keeps that id,
    // so the number belongs to the process still running.
    const qint64 pid = cliente.pid();
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only tells whether the process exists. The real signal that
    // follows ends it, so the test leaves no sleep behind.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the client was closed";
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // The subject comes third, after --utf8 and --subject. value() gives an empty string if the
    // list is shorter, so the check fails without a crash.
    EXPECT_EQ(cliente.argumentos().value(2), "A");
}

TEST(MapiErrorText, TextosDeLosCodigos)
{
    EXPECT_EQ(MapiErrorText(1), "User cancelled request");
    EXPECT_EQ(MapiErrorText(18), "Text too large.");
    EXPECT_EQ(MapiErrorText(25), "Invalid recipients");
    EXPECT_EQ(MapiErrorText(26), "Not supported");
    // A code without a text of its own is reported with its number, whether it lies below the
    // highest one checked here, as 7 does, or above it, as 99.
    EXPECT_EQ(MapiErrorText(7), "Unknown Error Code: 7");
    EXPECT_EQ(MapiErrorText(99), "Unknown Error Code: 99");
}

} // namespace
