// Bank returns: the returns file read by position (or refused whole, naming the line), and each
// return processed against the remitted collection of its receipt and student, whole or not at all.

#include "devoluciones_fixture.h"
#include "receipts/devolucion_recibos.h"
#include "support/fallo_provocado.h"

namespace {

using Lector = DevolucionesFixture;

// Runs bank returns from the text of the file to the tables of the course. The first tests feed
// hand-built lines to the reader and look at the records or the error it gives. The later ones
// pass a record through that same reader and then process it, comparing snapshots of charges,
// collections and cash rows taken before and after. The last test covers the work table that holds
// the returns just read. Processing needs the remitted collection that the fixture sets up, and a
// successful return uses it up.
TEST_F(Lector, EachReturnRecordGivesItsFieldsByPosition) {
    // The "0190" and "5890" lines yield no returns and cause no error; the "519" line gives only
    // the return date, and each "569" line gives one return.
    const LecturaDevoluciones l = leeDevoluciones(ficheroDevoluciones(
        {"0190B85626240000", registro519("160326"), registro569("001234", "ANA PUIG", "0000123456", "050326", "A123"),
         registro569("004321", "LUIS ROCA", "0000005000", "050326", "124"), "5890B85626240000"}));

    ASSERT_TRUE(l.valida()) << l.error.toStdString();
    EXPECT_EQ(l.fechaDevolucion, QDate(2026, 3, 16));
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(l.devoluciones.size(), 2);
    const Devolucion& d = l.devoluciones[0];
    EXPECT_EQ(d.socio, "001234");
    // The record pads the name to 40 characters; the padding must not come back with it.
    EXPECT_EQ(d.nombre, "ANA PUIG");
    EXPECT_EQ(d.importeCentimos, 123456); // 1234,56
    EXPECT_EQ(d.fecha, QDate(2026, 3, 5));
    EXPECT_EQ(d.recibo, "A123");
    // A reference may come without its series letter. The reader passes it on as it is, and the
    // series is found later, when the return is processed.
    EXPECT_EQ(l.devoluciones[1].recibo, "124");
    EXPECT_EQ(l.devoluciones[1].importeCentimos, 5000);
}

TEST_F(Lector, TheWholeReferenceAndStudentFieldsAreRead) {
    const LecturaDevoluciones l =
        leeDevoluciones(ficheroDevoluciones({registro569("123456789012", "X", "0000000100", "010126", "A000000123")}));
    ASSERT_TRUE(l.valida()) << l.error.toStdString();
    EXPECT_EQ(l.devoluciones[0].socio, "123456789012");
    EXPECT_EQ(l.devoluciones[0].recibo, "A000000123");
    EXPECT_FALSE(l.fechaDevolucion.isValid()); // no "519" line
}

struct FicheroMalo {
    const char* caso;
    QList<QByteArray> lineas;
    // Only a fragment of the message; the test looks for it inside the error and checks the common
    // beginning apart.
    const char* error;
};

TEST_F(Lector, AMalformedFileIsRefusedNamingTheLine) {
    const QByteArray buena = registro569("001234", "ANA", "0000123456", "050326", "A123");
    // A record needs 114 characters to reach the end of the reference: 16 + 12 + 40 + 20 + 10 + 6
    // + 10. Cutting it at 110 loses the last four of the reference. "310226" has six good digits
    // but is 31 February. The row with no "569" record has no line to name, so its message carries
    // no number.
    const FicheroMalo casos[] = {
        {"corta", {buena, buena.left(110)}, "línea 2: el registro de devolución tiene 110 caracteres"},
        {"importe", {buena, registro569("001234", "ANA", "00001234A6", "050326", "A123")}, "línea 2: el importe \"00001234A6\""},
        {"importe en blanco", {registro569("001234", "ANA", "          ", "050326", "A123")}, "línea 1: el importe"},
        {"fecha", {registro569("001234", "ANA", "0000123456", "310226", "A123")}, "línea 1: la fecha \"310226\" no es válida"},
        {"fecha en blanco", {registro569("001234", "ANA", "0000123456", "      ", "A123")}, "línea 1: la fecha"},
        {"sin 569", {registro519("160326"), "5890B85626240000"}, "no tiene ningún registro de devolución (569)"},
    };
    for (const FicheroMalo& c : casos) {
        const LecturaDevoluciones l = leeDevoluciones(ficheroDevoluciones(c.lineas));
        EXPECT_FALSE(l.valida()) << c.caso;
        EXPECT_TRUE(l.error.startsWith("Fichero de devoluciones no válido")) << c.caso << ": " << l.error.toStdString();
        EXPECT_TRUE(l.error.contains(QString::fromUtf8(c.error))) << c.caso << ": " << l.error.toStdString();
        // The good record read before the fault must not survive, or a refused file could still be
        // processed in part.
        EXPECT_TRUE(l.devoluciones.isEmpty()) << c.caso;
    }
}

// The return date is treated more softly than the date of a return: here the file stays valid with
// an invalid date, while a bad date in a "569" record refuses it whole.
TEST_F(Lector, AnUnreadableReturnDateIsPassedOver) {
    const LecturaDevoluciones l =
        leeDevoluciones(ficheroDevoluciones({registro519("99AB26"), registro569("001234", "ANA", "0000123456", "050326", "A123")}));
    ASSERT_TRUE(l.valida());
    EXPECT_FALSE(l.fechaDevolucion.isValid());
}

class Devoluciones : public DevolucionesFixture {
protected:
    // Writes one record, reads it back and processes it, so the values go through the real layout.
    // The file has no "519" line; the return date is passed by hand.
    DevolucionRecibos::Resultado procesa(const QString& socio, const QString& importe, const QString& recibo) {
        const LecturaDevoluciones l = leeDevoluciones(ficheroDevoluciones({registro569(socio, "ANA PUIG", importe, "050326", recibo)}));
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // If the reading fails, value(0) gives an empty return and does not index past the end.
        EXPECT_TRUE(l.valida()) << l.error.toStdString();
        return DevolucionRecibos(curso(), trabajo()).procesa(l.devoluciones.value(0), QDate(2026, 3, 16));
    }
    // A snapshot of the three tables a return touches, as text, so two states compare with one
    // equality. It shows only the columns listed here; a change in another column would go
    // unnoticed.
    QStringList todo() {
        QStringList filas = CourseFixture::filas("pendientea.DB", {"Serie", "Factura", "Cliente", "Total"});
        filas << CourseFixture::filas("cobrosa.db", {"Serie", "Factura", "Importe", "Remesa"});
        filas << CourseFixture::filas("caixa", {"Serie", "Numero", "Debe", "Remesa"});
        return filas;
    }
};

TEST_F(Devoluciones, AReturnBecomesAChargeOfSeriesFAndTakesTheRemittedCollectionAway) {
    const DevolucionRecibos::Resultado r = procesa("001234", "0000123456", "A123");

    ASSERT_TRUE(r.hecha()) << r.mensaje.toStdString();
    EXPECT_EQ(r.factura, 123);
    EXPECT_EQ(r.fechaCobro, QDate(2026, 3, 5));
    // The charge is for the amount returned, 1234.56, and not for the receipt's total of 1334.56,
    // since 100 had been paid in cash. Both of its dates are the return date, and the receipt's
    // three lines move down one place to leave the first for the notice.
    EXPECT_EQ(filas("pendientea.DB", {"Serie", "Factura", "Cliente", "Nomcli", "Fechafra", "Vto", "Descripcion",
                                      "Descripcion1", "Descripcion2", "Descripcion3", "Total", "Pendiente", "Eb", "Diario"}),
              QStringList{"F | 123 | 001234 | ANA PUIG | 16/03/2026 | 16/03/2026 | DEVOLUCION RECIBO Nº 123 | "
                          "CUOTA MARZO | PIANO | SOLFEO | 1234.56 | 1234.56 | B | M"});
    // The cash collection of the same receipt stays, with its cash row; so does the other student's.
    EXPECT_EQ(filas("cobrosa.db", {"Serie", "Factura", "Importe", "Remesa"}),
              (QStringList{"A | 123 | 100 | 0", "A | 124 | 50 | 7"}));
    EXPECT_EQ(filas("caixa", {"Numero", "Debe", "Remesa"}), (QStringList{"123 | 100 | ", "124 | 50 | 7"}));
}

TEST_F(Devoluciones, ReturnsThatDoNotFitChangeNothing) {
    const QStringList antes = todo();
    struct Caso {
        const char* socio;
        const char* importe;
        const char* recibo;
        DevolucionRecibos::Estado estado;
        const char* mensaje;
    };
    // The amount must match to the cent, so one below and one above are both refused. The other
    // rows break one part of the match at a time: the student, the series, the number, the form of
    // the reference and an empty student.
    const Caso casos[] = {
        {"001234", "0000123455", "A123", DevolucionRecibos::Estado::ImporteNoCoincide, "Recibo A123 importe no coincide"},
        {"001234", "0000123457", "A123", DevolucionRecibos::Estado::ImporteNoCoincide, "Recibo A123 importe no coincide"},
        {"004321", "0000123456", "A123", DevolucionRecibos::Estado::NoEncontrado, "Recibo A123 no encontrado en cobros"},
        {"001234", "0000123456", "B123", DevolucionRecibos::Estado::NoEncontrado, "Recibo B123 no encontrado en cobros"},
        {"001234", "0000123456", "A999", DevolucionRecibos::Estado::NoEncontrado, "Recibo A999 no encontrado en cobros"},
        {"001234", "0000123456", "XYZ", DevolucionRecibos::Estado::NoEncontrado, "Recibo XYZ no encontrado en cobros"},
        {"", "0000123456", "A123", DevolucionRecibos::Estado::NoEncontrado, "Recibo A123 no encontrado en cobros"},
    };
    for (const Caso& c : casos) {
        const DevolucionRecibos::Resultado r = procesa(c.socio, c.importe, c.recibo);
        EXPECT_EQ(r.estado, c.estado) << c.recibo << " " << c.importe;
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
    // Compared once after the loop, so it covers the seven returns together but does not tell
    // which one left a change.
    EXPECT_EQ(todo(), antes);
}

TEST_F(Devoluciones, AReturnProcessedTwiceIsNotFoundTheSecondTime) {
    // The first return removes the remitted collection, and that is what the second one fails to
    // find. Without this, a file read twice would charge the student twice.
    ASSERT_TRUE(procesa("001234", "0000123456", "A123").hecha());
    const QStringList despues = todo();

    const DevolucionRecibos::Resultado r = procesa("001234", "0000123456", "A123");

    EXPECT_EQ(r.estado, DevolucionRecibos::Estado::NoEncontrado);
    EXPECT_EQ(r.mensaje, "Recibo A123 no encontrado en cobros");
    EXPECT_EQ(todo(), despues);
}

TEST_F(Devoluciones, ABareNumberTakesTheSeriesOfTheStudentsRemittedCollection) {
    const DevolucionRecibos::Resultado r = procesa("001234", "0000123456", "123");
    ASSERT_TRUE(r.hecha()) << r.mensaje.toStdString();
    EXPECT_EQ(r.serie, "A");
    // The A found for the receipt does not pass to the new charge, which is of series F as usual.
    EXPECT_EQ(columna("pendientea.DB", "Serie"), QStringList{"F"});
}

TEST_F(Devoluciones, ABareNumberOfTwoRemittedCollectionsIsRefused) {
    // Same student, number and amount as the remitted A123, so nothing but the series can tell the
    // two collections apart.
    cobro("001234", "F", 123, 1234.56, 8, QDate(2026, 4, 5));
    const QStringList antes = todo();

    const DevolucionRecibos::Resultado r = procesa("001234", "0000123456", "123");

    EXPECT_EQ(r.estado, DevolucionRecibos::Estado::VariosCobros);
    EXPECT_TRUE(r.mensaje.startsWith("Recibo 123: ")) << r.mensaje.toStdString();
    EXPECT_EQ(todo(), antes);
    // With its series the return is the one of that collection.
    EXPECT_TRUE(procesa("001234", "0000123456", "F123").hecha());
    // Only the F collection is gone; the A one of remittance 7 and the cash one remain.
    EXPECT_EQ(filas("cobrosa.db", {"Serie", "Factura", "Remesa"}), (QStringList{"A | 123 | 0", "A | 123 | 7", "A | 124 | 7"}));
}

TEST_F(Devoluciones, AReturnThatCannotBeRecordedWholeLeavesEverything) {
    const QStringList antes = todo();
    // The failure comes late on purpose: what was written before it has to be undone for the
    // snapshots to match.
    haceFallarFila(curso(), "cobrosa", "Remesa", 7); // the last step: the collection goes

    const DevolucionRecibos::Resultado r = procesa("001234", "0000123456", "A123");

    EXPECT_EQ(r.estado, DevolucionRecibos::Estado::Error);
    EXPECT_TRUE(r.mensaje.contains("fallo provocado")) << r.mensaje.toStdString();
    EXPECT_EQ(todo(), antes);
}

TEST_F(Devoluciones, TheReturnsReadReplaceThoseOfTheLastFileInOneGo) {
    DevolucionRecibos devoluciones(curso(), trabajo());
    // This row must not appear below; it shows that a second call replaces the table and does not
    // add to it.
    devoluciones.guarda(leeDevoluciones(ficheroDevoluciones({registro569("009999", "VIEJO", "0000000100", "010126", "B1")})));
    devoluciones.guarda(leeDevoluciones(ficheroDevoluciones({registro569("001234", "ANA PUIG", "0000123456", "050326", "A123"),
                                                 registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124")})));

    engine::Table tmpdevol(trabajo(), "tmpdevol");
    EXPECT_EQ(filas(tmpdevol, {"Socio", "Nombre", "Recibo", "Fecha", "Importe"}),
              (QStringList{"001234 | ANA PUIG | A123 | 05/03/2026 | 1234.56", "004321 | LUIS ROCA | A124 | 05/03/2026 | 50"}));
    tmpdevol.first();
    // The table holds euros and the return holds whole cents. Since 1234.56 has no exact binary
    // form, the way back must land on 123456 precisely: one cent off and the return would be
    // refused.
    const Devolucion d = DevolucionRecibos::deFila(tmpdevol);
    EXPECT_EQ(d.importeCentimos, 123456);
    EXPECT_EQ(d.recibo, "A123");
    EXPECT_EQ(d.socio, "001234");
}

} // namespace
