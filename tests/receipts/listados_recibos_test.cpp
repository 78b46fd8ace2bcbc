// The queries of the receipt listings: which receipts, in which order, with every value bound.

#include "engine/query.h"
#include "listados_fixture.h"
#include "receipts/listados_recibos.h"
#include "support/qt_printers.h"

namespace {

class ListadosRecibos : public ListadosFixture {
protected:
    // "<serie><número>" of each row the query gives, in its order.
    QStringList recibos(const ConsultaListado& consulta) {
        // A new query for each call, so no parameters or rows carry over from one case to the
        // next.
        engine::Query query(kAliasCurso);
        consulta.abre(query);
        QStringList numeros;
        for (query.first(); !query.eof(); query.next())
            numeros << query.field("serie").asString() + query.field("factura").asString();
        return numeros;
    }
};

// One row of the table below: `que` names the case in a failure, and `recibos` is compared in
// order, not as a set.
struct CasoAlumnos {
    const char* que;
    FiltroRecibosAlumnos filtro;
    QStringList recibos;
};

TEST_F(ListadosRecibos, RecibosAlumnosListsTheReceiptsOfTheChoicesInNumberOrder) {
    const QDate enero1(2024, 1, 1), enero31(2024, 1, 31);
    // Each filter reads: first date, last date, which date the range applies to, bank receipts
    // only, first teacher, last teacher. In the first case A16 (issued in February), A14 (teacher
    // 4), A15 (no teacher) and B20 (paid as E) drop out. On the due date A11 goes out (05/02/2024)
    // and A10 comes in (05/01/2024).
    const CasoAlumnos casos[] = {
        {"January, teachers 1 to 3, bank receipts only", {enero1, enero31, FechaListado::Emision, true, 1, 3},
         {"A11", "A12", "A13"}},
        {"every payer", {enero1, enero31, FechaListado::Emision, false, 1, 3}, {"A11", "A12", "A13", "B20"}},
        {"no first date: from the first receipt", {{}, enero31, FechaListado::Emision, false, 1, 3},
         {"A10", "A11", "A12", "A13", "B20"}},
        {"no last date: to the last receipt", {enero1, {}, FechaListado::Emision, false, 1, 3},
         {"A11", "A12", "A13", "A16", "B20"}},
        {"the range on the due date", {enero1, enero31, FechaListado::Vencimiento, false, 1, 3},
         {"A10", "A12", "A13", "B20"}},
        {"one teacher", {enero1, enero31, FechaListado::Emision, false, 2, 2}, {"A13", "B20"}},
        {"every teacher: receipts without one stay out", {enero1, enero31, FechaListado::Emision, false, 0, 99},
         {"A11", "A12", "A13", "A14", "B20"}},
        {"cash payers are not bank payers", {enero1, enero31, FechaListado::Emision, true, 2, 2}, {"A13"}},
    };
    for (const CasoAlumnos& caso : casos) {
        SCOPED_TRACE(caso.que);
        EXPECT_EQ(recibos(consultaRecibosAlumnos(caso.filtro)), caso.recibos);
    }
}

TEST_F(ListadosRecibos, EveryValueIsBoundThePaymentFormToo) {
    FiltroRecibosAlumnos filtro{{2024, 1, 1}, {2024, 1, 31}, FechaListado::Emision, true, 1, 3};
    const ConsultaListado consulta = consultaRecibosAlumnos(filtro);
    EXPECT_EQ(consulta.parametros.value("eb"), QVariant("B"));
    EXPECT_EQ(consulta.parametros.value("fecha1"), QVariant(QDate(2024, 1, 1)));
    EXPECT_EQ(consulta.parametros.value("prof2"), QVariant(3.0));
    // Only the text after the first "from" is searched, so the column list may hold these
    // characters. A quote, the year or the payment form there would mean a value was written into
    // the SQL instead of bound.
    for (const char* literal : {"'", "\"", "2024", "B"})
        EXPECT_FALSE(consulta.sql.section("from", 1).contains(QString::fromLatin1(literal))) << literal;
}

TEST_F(ListadosRecibos, TheQueryReadsTheReceiptsDatesAsDates) {
    engine::Query query(kAliasCurso);
    // Teacher 1 has three receipts, but A10 was issued in December and A16 in February, which
    // leaves A12 as the single row whose fields are read below.
    consultaRecibosAlumnos({{2024, 1, 1}, {2024, 1, 31}, FechaListado::Emision, true, 1, 1}).abre(query);
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.field("fechafra").kind(), engine::FieldKind::Date);
    EXPECT_EQ(query.field("vto").asString(), "10/01/2024");
    EXPECT_EQ(query.field("nomcli").asString(), "ANA DOCE");
}

TEST_F(ListadosRecibos, RecibosActividadesGoesByFirstActivityThoseWithoutOneFirst) {
    engine::Query query(kAliasCurso);
    consultaRecibosActividades({2024, 1, 1}, {2024, 1, 31}).abre(query);
    QStringList filas;
    for (query.first(); !query.eof(); query.next())
        filas << query.field("des1").asString() + " " + query.field("serie").asString() + query.field("factura").asString();
    // " A15" starts with a space because its activity is empty. Within one activity the rows go by
    // series and number, so B20 follows A13.
    EXPECT_EQ(filas, (QStringList{" A15", "INGLÉS A12", "INGLÉS A13", "INGLÉS B20", "MÚSICA A11", "MÚSICA A14"}));

    // The same query object is opened again with new dates. With no first date the range is open
    // below, and only A10, issued 28/12/2023, falls in it.
    consultaRecibosActividades({}, {2023, 12, 31}).abre(query);
    EXPECT_EQ(query.recordCount(), 1);
}

} // namespace
