// Opening a course while another desktop is in the middle of a long run on it: a course already
// up to date is only read, so the opening neither waits for the run nor stops it.

#include "data/data_module.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/course_fixture.h"

#include <QDate>
#include <QProcess>

#include <functional>

namespace {

// Rows written by a run, the n-th time: what receipt generation and the bank remittance write
// inside their transactions.
struct LongRun {
    const char* name;
    std::function<void(engine::Database&, int n)> writes;
};

class OpeningACourse : public CourseFixture {
protected:
    static void appendRow(engine::Database& db, const QString& table,
                          const std::vector<std::pair<QString, QVariant>>& values) {
        engine::Table t(db, table);
        t.open();
        add(t, values);
    }

    static const std::vector<LongRun>& runs() {
        static const std::vector<LongRun> all = {
            {"receipt generation",
             [](engine::Database& db, int n) {
                 const QDate day(2024, 10, n);
                 appendRow(db, "recibos.db",
                           {{"Cliente", "00001"}, {"Fechafra", day}, {"Serie", "A"}, {"Factura", n}, {"Total", 40}});
                 appendRow(db, "pendientea.DB",
                           {{"Cliente", "00001"}, {"Fechafra", day}, {"Serie", "A"}, {"Factura", n}, {"Total", 40}});
             }},
            {"bank remittance",
             [](engine::Database& db, int n) {
                 engine::Table params(db, "PARAMS.DB");
                 params.open();
                 db.lockRowForWrite(params.definition().name, params.bookmark().id);
                 params.edit();
                 params.field("Remesa").setValue(params.field("Remesa").asInteger() + 1);
                 params.post();
                 appendRow(db, "cobrosa.db", {{"Serie", "A"}, {"Factura", n}, {"Remesa", n}, {"Importe", 40}});
                 appendRow(db, "caixa", {{"Fecha", QDate(2024, 10, n)}, {"Tipo", "C"}, {"Remesa", n}, {"Haber", 40}});
             }},
        };
        return all;
    }

    void SetUp() override {
        CourseFixture::SetUp();
        add(dm1()->dataset("params"), {{"Remesa", 0}});
    }

    // Another desktop starts opening the course.
    void startOpening(QProcess& opener) {
        opener.start(COURSE_OPENER, session.aliasParams(kAliasCurso) + QStringList{"--"} + session.aliasParams(kAliasComun));
    }
    static void expectOpened(QProcess& opener) {
        ASSERT_TRUE(opener.waitForFinished(60000)) << "the opening waited for another desktop";
        EXPECT_EQ(opener.exitCode(), 0) << opener.readAllStandardError().toStdString();
        EXPECT_EQ(opener.readAllStandardOutput().trimmed(), "abierto");
    }

    // Another desktop opens the course half-way through a run, which then goes on and commits.
    void openDuring(const LongRun& run, int n) {
        SCOPED_TRACE(run.name);
        engine::Database& course = session.database(kAliasCurso);
        engine::TransactionGuard transaction(course);
        run.writes(course, n);
        QProcess opener;
        startOpening(opener);
        expectOpened(opener);
        run.writes(course, n + 1);
        EXPECT_NO_THROW(transaction.commit());
    }
};

TEST_F(OpeningACourse, AnotherDesktopOpensItWhileARunWritesAndBothGoOn) {
    for (const LongRun& run : runs())
        openDuring(run, 1);
    EXPECT_EQ(columna("recibos.db", "Factura"), (QStringList{"1", "2"}));
    EXPECT_EQ(columna("cobrosa.db", "Remesa"), (QStringList{"1", "2"}));
    EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"2"});
}

TEST_F(OpeningACourse, TwoDesktopsOpeningACourseOfAnEarlierVersionAtOnceBothOpenIt) {
    // A course made before its database kept a fingerprint of the catalogue.
    session.database(kAliasCurso).run("DROP TABLE " + engine::quoteName(engine::Backend::schemaTable()));
    QProcess first;
    QProcess second;
    startOpening(first);
    startOpening(second);
    expectOpened(first);
    expectOpened(second);
    openDuring(runs().front(), 1); // from now on an opening only reads it
}

} // namespace
