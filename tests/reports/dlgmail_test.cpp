/*
 * Drives the e-mail dialog from its filled fields to the mail client. abre() fills and shows it, a
 * click on benviar sends, and CorreoFalso catches the arguments that would reach xdg-email.
 * Failures must appear as one message, read from mensajes, with the dialog still open. CorreoFalso
 * has to exist before the click because it changes PATH.
 */
#include "reports/ui/dlgmail.h"

#include "reports/envio_correo.h"

#include "correo_fixture.h"
#include "support/gui_application.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class DlgMail : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and a widget needs the application to
    // exist first, so this one must stay above dialogo.
    struct Aplicacion {
        Aplicacion() { guiApplication(); }
    } aplicacion;
    ScriptedMessages mensajes;
    Tdlgmail dialogo;

    void abre(const MensajeCorreo& mensaje)
    {
        dialogo.rellena(mensaje);
        dialogo.show();
    }
};

TEST_F(DlgMail, EnviarPasaLosCamposAlClienteYSigueAbierto)
{
    CorreoFalso cliente;
    // The second address is the sender. It is required but does not appear among the client's
    // arguments.
    abre({"ana@academia.es", "oficina@academia.es", QStringLiteral("FRA Nº 12"), "Su factura", "/tmp/12.pdf"});
    EXPECT_EQ(dialogo.windowTitle(), "Enviar documento por e mail");
    EXPECT_TRUE(dialogo.mver->isChecked());
    dialogo.benviar->click();
    EXPECT_EQ(cliente.argumentos(), (QStringList{"--utf8", "--subject", QStringLiteral("FRA Nº 12"), "--body",
                                                 "Su factura", "--attach", "/tmp/12.pdf", "ana@academia.es"}));
    EXPECT_TRUE(mensajes.textos().isEmpty());
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(DlgMail, UnFalloSeMuestraYConservaLosCampos)
{
    // The client exits with 3, which is reported as "Not supported".
    CorreoFalso cliente(3);
    abre({"ana@academia.es", "oficina@academia.es", "Asunto", "Texto", ""});
    dialogo.benviar->click();
    EXPECT_EQ(mensajes.textos(),
              QStringList{"Imposible enviar email.\n\nMotivo MAPI triggered an error (Not supported)."});
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(dialogo.mpara->text(), "ana@academia.es");
    EXPECT_EQ(dialogo.mtexto->toPlainText(), "Texto");
}

TEST_F(DlgMail, UnaDireccionConParametrosNoArrancaNada)
{
    CorreoFalso cliente;
    abre({"a@b.es?attach=x", "oficina@academia.es", "Asunto", "Texto", ""});
    dialogo.benviar->click();
    EXPECT_FALSE(cliente.llamado());
    EXPECT_EQ(mensajes.textos(),
              QStringList{"Imposible enviar email.\n\nMotivo MAPI triggered an error (Invalid recipients)."});
}

TEST_F(DlgMail, CerrarCierra)
{
    // An empty message is enough here, since closing checks no field.
    abre({});
    dialogo.bcerrar->click();
    EXPECT_FALSE(dialogo.isVisible());
}

} // namespace
