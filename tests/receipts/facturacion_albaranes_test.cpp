/*
 * Runs the invoicing of delivery notes without its dialog and checks notes, receipts, pending
 * entries and counters as rows of text. A run goes through the students of a range and gathers the
 * open notes of each in one receipt of series A or B. When marking, a student's writes stand or
 * fall by themselves; when printing, they are shown to a callback and then undone. The callbacks
 * are called in the middle of the run, and tests use them to read the tables, cut the connection
 * or write from another desktop.
 */
#include "receipts/facturacion_albaranes.h"

#include "facturacion_fixture.h"
#include "engine/database.h"
#include "receipts/recibo_generado.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Facturacion = FacturacionFixture;

TEST_F(Facturacion, MarcarFacturaCadaAlumnoEnUnReciboDeSuSerie)
{
    const ResultadoFacturacion resultado = FacturacionAlbaranes(opciones(true)).ejecuta();
    EXPECT_EQ(resultado.recibos, 3);
    EXPECT_TRUE(resultado.fallos.isEmpty());
    // Notes 1 and 2 share receipt A 11 because they belong to one student; note 3 is not taken by
    // this run and stays open, with number 0.
    EXPECT_EQ(notas(), (QStringList{"1 | A | 11 | F | 01/04/2024", "2 | A | 11 | F | 01/04/2024", "3 |  | 0 |  | ",
                                    "4 | B | 21 | F | 01/04/2024", "5 | B | 22 | F | 01/04/2024"}));
    // Payment form B goes to series A; E, and also an empty form, go to series B.
    EXPECT_EQ(recibos({"Serie", "Factura", "Albaran", "Cliente", "Nomcli", "Eb", "Fechafra", "Vto", "Total", "Pendiente"}),
              (QStringList{"A | 11 | S | 00001 | ANA BANCO | B | 01/04/2024 | 01/04/2024 | 15.5 | 15.5",
                           "B | 21 | S | 00002 | LUIS EFECTIVO | E | 01/04/2024 | 01/04/2024 | 20 | 20",
                           "B | 22 | S | 00004 | OTRO SISTEMA |  | 01/04/2024 | 01/04/2024 | 3 | 3"}));
    const QString letras = recibos({"Enletra"}).value(0);
    EXPECT_TRUE(letras.endsWith(" euros")) << letras.toStdString();
    EXPECT_EQ(letras, ReciboGenerado::enLetras(15.5));
    // The pending entry repeats the receipt's data and adds a description made from its number.
    EXPECT_EQ(pendientes({"Serie", "Factura", "Cliente", "Nomcli", "Eb", "Fechafra", "Vto", "Total", "Pendiente",
                          "Descripcion"}),
              (QStringList{"A | 11 | 00001 | ANA BANCO | B | 01/04/2024 | 01/04/2024 | 15.5 | 15.5 | N/Recibo:11",
                           "B | 21 | 00002 | LUIS EFECTIVO | E | 01/04/2024 | 01/04/2024 | 20 | 20 | N/Recibo:21",
                           "B | 22 | 00004 | OTRO SISTEMA |  | 01/04/2024 | 01/04/2024 | 3 | 3 | N/Recibo:22"}));
    // One receipt in series A takes its counter from 10 to 11, two in B from 20 to 22.
    EXPECT_EQ(contadores(), "11 | 22");
}

TEST_F(Facturacion, UnAlumnoSinAlbaranesAbiertosNoCambiaNada)
{
    OpcionesFacturacion soloSinAlbaranes = opciones(true);
    // Both ends of the range are the same student, so the run goes through her alone.
    soloSinAlbaranes.desde = soloSinAlbaranes.hastaAlumno = "00003";
    const QStringList antes = todo();
    EXPECT_EQ(FacturacionAlbaranes(soloSinAlbaranes).ejecuta().recibos, 0);
    EXPECT_EQ(todo(), antes);
}

TEST_F(Facturacion, ImprimirComponeLaPruebaDentroYLoDeshaceTodo)
{
    const QStringList antes = todo();
    FacturacionAlbaranes facturacion(opciones(false));
    QStringList pruebas;
    QStringList avance;
    // Called for each student gone through, with or without notes: 00003 appears here but gets no
    // proof.
    facturacion.alAvanzar = [&](const QString& codigo, const QString&) { avance << codigo; };
    facturacion.alComponerPrueba = [&](const QString& serie, double numero) {
        // The proof reads the receipt and its notes as they will be.
        pruebas << serie + QString::number(numero) + " " + recibos({"Total"}).join(",") + " " +
                       filas("CABALB.DB", {"Factura"}).join(",");
    };
    const ResultadoFacturacion resultado = facturacion.ejecuta();
    EXPECT_EQ(resultado.recibos, 3);
    EXPECT_EQ(avance, (QStringList{"00001", "00002", "00003", "00004"}));
    // Each proof sees its own receipt alone, since the one before is already undone. That also
    // gives the number back, so both receipts of series B are shown as 21, where marking would
    // give 21 and 22.
    EXPECT_EQ(pruebas, (QStringList{"A11 15.5 11,11,0,0,0", "B21 20 0,0,0,21,0", "B21 3 0,0,0,0,21"}));
    EXPECT_EQ(todo(), antes);
}

TEST_F(Facturacion, UnFalloEnElSegundoAlumnoConservaElPrimeroYSigue)
{
    pendienteQueChocaCon("00002");
    const ResultadoFacturacion resultado = FacturacionAlbaranes(opciones(true)).ejecuta();
    EXPECT_EQ(resultado.recibos, 2);
    ASSERT_EQ(resultado.fallos.size(), 1);
    EXPECT_EQ(resultado.fallos[0].codigo, "00002");
    EXPECT_FALSE(resultado.fallos[0].motivo.isEmpty());
    EXPECT_TRUE(resultado.mensaje().startsWith("No se han facturado los albaranes de:\n00002 LUIS EFECTIVO: "))
        << resultado.mensaje().toStdString();
    // Note 4 is open again after the failure, and note 5 takes the 21 that 00002 could not use.
    EXPECT_EQ(notas(), (QStringList{"1 | A | 11 | F | 01/04/2024", "2 | A | 11 | F | 01/04/2024", "3 |  | 0 |  | ",
                                    "4 |  | 0 |  | ", "5 | B | 21 | F | 01/04/2024"}));
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}), (QStringList{"A | 11 | 00001", "B | 21 | 00004"}));
    EXPECT_EQ(contadores(), "11 | 21");
}

// On the server the connection ends while the second student is being invoiced: the run stops
// there and says so with the receipts written; run again once the program is opened again, it
// invoices the notes still open, none twice.
TEST_F(Facturacion, UnaConexionPerdidaDetieneLaFacturacionYRepetirlaNoFacturaDosVeces)
{
    if (!onServer())
        GTEST_SKIP() << "a server connection that ends";
    FacturacionAlbaranes facturacion(opciones(true));
    // The notice for 00002 comes when 00001 has already been saved, so exactly one receipt is
    // there when the connection goes.
    facturacion.alAvanzar = [&](const QString& codigo, const QString&) {
        if (codigo == "00002")
            cortaConexion(session.database(kAliasCurso));
    };
    ResultadoFacturacion resultado;
    // A lost connection has to come back in the result, not as an exception, or the count of
    // receipts written would be lost with it.
    ASSERT_NO_THROW(resultado = facturacion.ejecuta());
    EXPECT_EQ(resultado.recibos, 1);
    // Kept apart from fallos: a failure passes on to the next student, this ends the run.
    ASSERT_TRUE(resultado.detenida.has_value());
    EXPECT_EQ(resultado.detenida->codigo, "00002");
    EXPECT_TRUE(resultado.mensaje().contains("La facturación se ha detenido en el alumno 00002 LUIS EFECTIVO, con 1 "
                                             "recibo grabado: Se ha perdido la conexión"))
        << resultado.mensaje().toStdString();

    // The old connection is of no more use, so the course is opened again before the second run.
    reabreCurso();
    const ResultadoFacturacion otra = FacturacionAlbaranes(opciones(true)).ejecuta();
    EXPECT_EQ(otra.recibos, 2);
    EXPECT_FALSE(otra.conAvisos()) << otra.mensaje().toStdString();
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}), (QStringList{"A | 11 | 00001", "B | 21 | 00002", "B | 22 | 00004"}));
}

TEST_F(Facturacion, UnReciboDeCeroNoSeGrabaYSusAlbaranesQuedanAbiertos)
{
    // A note that adds up to nothing, for a student who otherwise has none to invoice.
    albaran(6, "00003", "EVA INACTIVA", kHasta, {{0, 8, 0, 21}});
    OpcionesFacturacion soloEva = opciones(true);
    soloEva.desde = soloEva.hastaAlumno = "00003";

    const ResultadoFacturacion resultado = FacturacionAlbaranes(soloEva).ejecuta();

    EXPECT_EQ(resultado.recibos, 0);
    ASSERT_EQ(resultado.fallos.size(), 1);
    EXPECT_TRUE(resultado.fallos[0].motivo.contains("0,00 euros")) << resultado.fallos[0].motivo.toStdString();
    // The sixth row is note 6; number 0 means it is still open and a later run can take it.
    EXPECT_EQ(filas("CABALB.DB", {"Albaran", "Factura"}).value(5), "6 | 0");
    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

TEST_F(Facturacion, ElReciboSoloLlevaLosCamposDeLosAlbaranes)
{
    FacturacionAlbaranes(opciones(true)).ejecuta();
    // Three empty fields joined by " | ": the receipt does not fill in what the notes do not
    // carry.
    EXPECT_EQ(recibos({"Tg", "Descripcion", "Diario"}).value(0), " |  | ");
}

// Another desktop invoices a note after this run read the open ones: it is not marked again.
TEST_F(Facturacion, UnAlbaranFacturadoEnOtroEscritorioNoSeMarcaEnDosRecibos)
{
    auto otro = otroEscritorio();
    FacturacionAlbaranes facturacion(opciones(true));
    // Acts at the notice for 00002 and commits before returning, so the run reaches that student's
    // note when it already belongs to another receipt.
    facturacion.alAvanzar = [&](const QString& codigo, const QString&) {
        if (codigo != "00002")
            return;
        engine::TransactionGuard transaccion(*otro);
        engine::Table notas(*otro, "CABALB.DB");
        notas.open();
        ASSERT_TRUE(notas.findKey({"A", 4}));
        notas.edit();
        notas.field("Serief").setValue("B");
        notas.field("Factura").setValue(30);
        notas.field("Marca").setValue("F");
        notas.post();
        transaccion.commit();
    };

    const ResultadoFacturacion resultado = facturacion.ejecuta();

    // A student left without open notes is passed over and not reported as a failure.
    EXPECT_TRUE(resultado.fallos.isEmpty());
    // Note 4 keeps the other desktop's number 30, and its date is still empty because this run did
    // not touch it.
    EXPECT_EQ(notas().value(3), "4 | B | 30 | F | ");
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente", "Total"}),
              (QStringList{"A | 11 | 00001 | 15.5", "B | 21 | 00004 | 3"}));
    // No number was spent on 00002, so 00004 gets B 21 and the counter stops there.
    EXPECT_EQ(contadores(), "11 | 21");
}

} // namespace
