// The bank remittance run: which charges may go, the file it leaves in the remittances folder
// (read back with the independent reader), and the all-or-nothing move of the charges to the
// collections and the cash book under the next remittance number.

#include "receipts/remesa_bancaria.h"
#include "sepa_lector.h"
#include "support/course_fixture.h"

#include <QDir>
#include <QFile>

namespace {

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class RemesaRun : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        QDir().mkpath(carpeta());
        add(dm1()->dataset("params"), {{"Remesa", 6}, {"CAJA", "5700000"}, {"DIRECCION", "C. Mayor, 1"},
                                       {"CP", "08001"}, {"POBLACION", "Barcelona"}, {"PROVINCIA", "Barcelona"}});
        add(dm1()->dataset("bancosb"), {{"Entidad", "2100"}, {"Nombre", "LA CAIXA"}, {"Oficina", "0418"},
                                        {"Dc", "45"}, {"Ccclib", "0200051332"}, {"Titular", "ACADEMIA SOL"},
                                        {"Nif", "B85626240"}});
        // A bank payer of this bank with empty stored IBAN digits, one of another bank, one with a
        // wrong account.
        alumno("A1", "MÚSICA PÉREZ", "2100", "0418", "45", "0200051332", "2100");
        alumno("A2", "LUIS", "2100", "0418", "45", "0200051332", "0049");
        alumno("A3", "ROSA", "2100", "0418", "99", "0200051332", "2100");
        cargo("A1", 1, 50.0, 10.0);
        cargo("A1", 2, 20.5, 20.5);
        cargo("A2", 3, 30.0, 30.0);
        cargo("A3", 4, 5.25, 5.25);
        cargo("A1", 5, 7.0, 0.0);
    }

    QString carpeta() const { return root.filePath("remesas"); }

    void alumno(const QString& codigo, const QString& nombre, const QString& entidad, const QString& oficina,
                const QString& dc, const QString& ccc, const QString& banco) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}, {"ENTIDAD", entidad},
                                        {"OFICINA", oficina}, {"DC", dc}, {"CCC", ccc}, {"Entidadn", banco},
                                        {"Falta", QDate(2015, 9, 1)}, {"DOMICILIO", "C. Luna, 3"}});
    }
    void cargo(const QString& cliente, double factura, double total, double pendiente) {
        add(dm1()->dataset("penda"), {{"Cliente", cliente}, {"Fechafra", QDate(2026, 12, 1)}, {"Factura", factura},
                                      {"Serie", "A"}, {"Total", total}, {"Pendiente", pendiente}, {"Eb", "B"},
                                      {"Diario", "M"}, {"Nomcli", cliente == "A1" ? "MÚSICA PÉREZ" : cliente},
                                      {"Descripcion", "Música diciembre"}});
    }
    double autonum(double factura) {
        engine::Table t(kAliasCurso, "pendientea.DB");
        t.open();
        EXPECT_TRUE(t.locate("Factura", factura));
        return t.field("Autonum").asFloat();
    }
    QStringList ficheros() const { return QDir(carpeta()).entryList(QDir::Files); }

    RemesaBancaria run(std::function<QDateTime()> reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 7, 3)); }) {
        return RemesaBancaria(session.database(kAliasCurso), carpeta(), std::move(reloj));
    }
    RemesaBancaria::Opciones opciones(bool marcar) {
        engine::Table bancos(kAliasCurso, "bancosb.DB");
        bancos.open();
        return {BancoRemesa::deFila(bancos), QDate(2026, 12, 20), EsquemaSepa::Core, marcar};
    }
};

TEST_F(RemesaRun, OnlyChargesOfThePickedBankWithSoundAccountsAndSomethingDueMayGo) {
    RemesaBancaria remesa = run();
    EXPECT_EQ(remesa.elegibilidad("A1", 10.0, "2100"), Elegibilidad::Elegible);
    EXPECT_EQ(remesa.elegibilidad("A2", 30.0, "2100"), Elegibilidad::OtroBanco);
    EXPECT_EQ(remesa.elegibilidad("A3", 5.25, "2100"), Elegibilidad::DatosIncorrectos);
    EXPECT_EQ(remesa.elegibilidad("A1", 0.0, "2100"), Elegibilidad::DatosIncorrectos);
    EXPECT_EQ(remesa.elegibilidad("A9", 10.0, "2100"), Elegibilidad::AlumnoNoExiste);
    EXPECT_EQ(textoElegibilidad(Elegibilidad::DatosIncorrectos), "Datos bancarios no son correctos");
}

TEST_F(RemesaRun, WithoutMarcarTheFileIsWrittenAndNoTableChanges) {
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(false), {autonum(1), autonum(2)});
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(ficheros(), QStringList{"pumbrel_2014_16122026090703.c19"});
    QFile f(r.fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const FicheroSepaLeido leido = leeFicheroSepa(f.readAll());
    EXPECT_TRUE(leido.defectos.isEmpty()) << leido.defectos.join("; ").toStdString();
    EXPECT_EQ(leido.identificadorAcreedor, "ES77000B85626240");
    ASSERT_EQ(leido.adeudos.size(), 2);
    EXPECT_EQ(leido.adeudos[0].importe, 1000); // what is still due, not the receipt's total
    EXPECT_EQ(leido.adeudos[0].iban, "ES9121000418450200051332");
    EXPECT_TRUE(ibanValido(leido.adeudos[0].iban));
    EXPECT_TRUE(leido.adeudos[0].nombreDeudor.startsWith("MUSICA PEREZ"));
    EXPECT_TRUE(leido.adeudos[0].concepto.startsWith("MUSICA DICIEMBRE"));
    EXPECT_EQ(leido.totales99.importe, 3050);
    EXPECT_EQ(leido.totales99.adeudos, 2);

    EXPECT_EQ(columna("pendientea.DB", "Factura").size(), 5);
    EXPECT_TRUE(columna("cobrosa.db", "Factura").isEmpty());
    EXPECT_TRUE(columna("caixa", "Numero").isEmpty());
    EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"6"});
}

TEST_F(RemesaRun, WithMarcarEachChargeMovesOnceUnderTheNextNumber) {
    const QList<double> elegidos = {autonum(1), autonum(2)};
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), elegidos);
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(r.numero, 7);
    EXPECT_EQ(r.cargos, 2);
    QStringList quedan = columna("pendientea.DB", "Factura");
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{"3", "4", "5"}));
    EXPECT_EQ(columna("cobrosa.db", "Factura"), (QStringList{"1", "2"}));
    EXPECT_EQ(columna("cobrosa.db", "Importe"), (QStringList{"10", "20.5"}));
    EXPECT_EQ(columna("cobrosa.db", "Remesa"), (QStringList{"7", "7"}));
    EXPECT_EQ(columna("cobrosa.db", "Comentario"), (QStringList{"N/REMESA Nº 7", "N/REMESA Nº 7"}));
    EXPECT_EQ(columna("caixa", "Debe"), (QStringList{"10", "20.5"}));
    EXPECT_EQ(columna("caixa", "Remesa"), (QStringList{"7", "7"}));
    EXPECT_EQ(columna("caixa", "Tipo"), (QStringList{"C", "C"}));
    EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"7"});

    // The same charges again: they are no longer pending, and nothing happens.
    const RemesaBancaria::Resultado otra = run().ejecuta(opciones(true), elegidos);
    EXPECT_FALSE(otra.hecho);
    EXPECT_EQ(columna("cobrosa.db", "Factura").size(), 2);
    EXPECT_EQ(ficheros().size(), 1);
}

TEST_F(RemesaRun, NothingSelectedWritesNoFile) {
    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), {});
    EXPECT_FALSE(r.hecho);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
}

TEST_F(RemesaRun, AFailureHalfWayLeavesTablesAndFolderAsTheyWere) {
    // The clock is read once for the file and again while the charges move: at that moment the
    // written file disappears, so that it cannot take its final name.
    int lecturas = 0;
    const auto reloj = [&] {
        if (++lecturas == 2)
            for (const QString& f : ficheros())
                QFile::remove(QDir(carpeta()).filePath(f));
        return QDateTime(QDate(2026, 12, 16), QTime(9, 7, 3));
    };
    const RemesaBancaria::Resultado r = run(reloj).ejecuta(opciones(true), {autonum(1), autonum(2)});
    EXPECT_FALSE(r.hecho);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna("pendientea.DB", "Factura").size(), 5);
    EXPECT_TRUE(columna("cobrosa.db", "Factura").isEmpty());
    EXPECT_TRUE(columna("caixa", "Numero").isEmpty());
    EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"6"});
}

} // namespace

namespace {

TEST_F(RemesaRun, WhileAnotherDesktopHoldsTheCounterNothingMovesAndNoFileIsLeft) {
    auto otroEscritorio = CourseFixture::otroEscritorio();
    engine::Table params(*otroEscritorio, "PARAMS.DB");
    params.open();
    params.edit();
    const QList<double> elegidos = {autonum(1), autonum(2)};

    const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), elegidos);
    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna("pendientea.DB", "Factura").size(), 5);
    EXPECT_TRUE(columna("cobrosa.db", "Factura").isEmpty());

    // Once the other desktop is done, the run takes the next number and moves each charge once.
    params.cancel();
    const RemesaBancaria::Resultado despues = run().ejecuta(opciones(true), elegidos);
    ASSERT_TRUE(despues.hecho) << despues.error.toStdString();
    EXPECT_EQ(despues.numero, 7);
    EXPECT_EQ(columna("cobrosa.db", "Factura"), (QStringList{"1", "2"}));
}

} // namespace
