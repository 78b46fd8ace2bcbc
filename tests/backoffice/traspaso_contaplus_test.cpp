// The export to the accounting package: the journal and sub-account files it leaves in the folder,
// read back by python3-dbfread and by a byte check of the dBase III layout; the rows it marks; and
// what a failure leaves (nothing marked, the folder's files as they were).

#include "traspaso_fixture.h"

#include "backoffice/ficheros_contaplus.h"
#include "data/ficheros_contaplus.h"
#include "support/commit_sin_respuesta.h"
#include "support/fallo_provocado.h"
#include "support/locale_espanol.h"

#include <QDirIterator>

#include <optional>

namespace {

// Runs TraspasoContaplus over the course that TraspasoFixture fills, then compares the files in
// the folder and the export flags of the tables with what that course must give. Layout and
// contents go through compruebaDbase, and once more through dbfread as an independent reader. The
// failure tests start from a folder that already holds two recognisable texts, so a replaced or
// lost file shows at once. The last two tests need no export: one looks at the copies in the
// course folder, the other calls escribeFicherosContaplus directly.
QStringList ficherosDe(const QString& carpeta) {
    // Hidden files count too, so a leftover whose name begins with a dot would show; sorting lets
    // callers compare the whole list.
    QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    nombres.sort();
    return nombres;
}

class Traspaso : public TraspasoFixture {};

TEST_F(Traspaso, EscribeElDiarioYLasSubcuentasDeLoPendienteYLoMarcaTodo) {
    LocaleEspanol espanol; // numbers keep their point on a Spanish desktop
    REQUIRE_LOCALE_ESPANOL(espanol);
    std::vector<AvanceTraspaso> avances;
    const TraspasoContaplus::Resultado r =
        TraspasoContaplus(curso()).ejecuta(opciones(), [&](const AvanceTraspaso& a) { avances.push_back(a); });

    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    // Receipt A350 and the cash row ABRIL are dated after kHasta (31 March) and stay out. Both
    // collections count, but only 346 has a remittance. The 6 lines are two for the receipt, two
    // for remittance 12 and two for the entry of asientos; cash rows and collection 347 are
    // counted without giving lines.
    EXPECT_EQ(r.recibos, 1);
    EXPECT_EQ(r.movimientosCaja, 2);
    EXPECT_EQ(r.cobros, 2);
    EXPECT_EQ(r.remesas, 1);
    EXPECT_EQ(r.asientos, 1);
    EXPECT_EQ(r.apuntes, 6);
    EXPECT_EQ(r.subcuentas, 1);
    EXPECT_EQ(r.diario, enCarpeta("xdiario.dbf"));
    EXPECT_EQ(ficherosDe(carpeta()), (QStringList{"xdiario.dbf", "xsubcta.dbf"})) << "no temporary file is left";

    const DbaseLeido diario = compruebaDbase(lee(enCarpeta("xdiario.dbf")), QDate(2024, 4, 1));
    // 32 bytes of header, 32 for each of the 32 fields and the closing 0x0D make 1057; the record
    // is the deletion flag plus widths that add up to 307.
    EXPECT_EQ(diario.longitudCabecera, 1057);
    EXPECT_EQ(diario.longitudRegistro, 308);
    ASSERT_EQ(diario.campos.size(), size_t(32));
    QStringList nombres;
    for (const Descriptor& c : diario.campos)
        nombres << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(c.nombre)).arg(QLatin1Char(c.tipo)).arg(c.ancho).arg(c.decimales);
    EXPECT_EQ(nombres,
              (QStringList{"ASIEN N 6 0",      "FECHA D 8 0",      "SUBCTA C 12 0",    "CONTRA C 12 0",
                           "PTADEBE N 16 2",   "CONCEPTO C 25 0",  "PTAHABER N 16 2",  "FACTURA N 8 0",
                           "BASEIMPO N 16 2",  "IVA N 5 2",        "RECEQUIV N 5 2",   "DOCUMENTO C 10 0",
                           "DEPARTA C 3 0",    "CLAVE C 6 0",      "ESTADO C 1 0",     "NCASADO N 6 0",
                           "TCASADO N 1 0",    "TRANS N 6 0",      "CAMBIO N 16 6",    "DEBEME N 16 2",
                           "HABERME N 16 2",   "AUXILIAR C 1 0",   "SERIE C 1 0",      "SUCURSAL C 4 0",
                           "CODDIVISA C 5 0",  "IMPAUXME N 16 2",  "MONEDAUSO C 1 0",  "EURODEBE N 16 2",
                           "EUROHABER N 16 2", "BASEEURO N 16 2",  "NOCONV L 1 0",     "NUMEROINV C 20 0"}));
    ASSERT_EQ(diario.registros.size(), size_t(6));
    const auto& d = diario.registros;
    QStringList asientos;
    // Keyed by the raw text of ASIEN. A blank amount converts to 0, so entry 1 adds 15.50 on its
    // debit line and takes 15.50 away on its credit line.
    QMap<QByteArray, double> saldo;
    for (const auto& registro : d) {
        asientos << QString::fromLatin1(registro["ASIEN"].trimmed());
        saldo[registro["ASIEN"]] += registro["EURODEBE"].trimmed().toDouble() - registro["EUROHABER"].trimmed().toDouble();
        EXPECT_EQ(registro["MONEDAUSO"], "2");
        // Looking up an absent name in a const QMap also gives an empty value; the list of names
        // compared above is what shows that these columns exist.
        for (const char* vacio : {"PTADEBE", "PTAHABER", "BASEIMPO", "IVA", "ESTADO", "CAMBIO", "NOCONV", "NUMEROINV"})
            EXPECT_TRUE(registro[vacio].trimmed().isEmpty()) << vacio << " is not written";
    }
    // One numbering runs on through receipts, remittances and entries, with the two lines of an
    // entry together and in that order.
    EXPECT_EQ(asientos, (QStringList{"1", "1", "2", "2", "3", "3"}));
    for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
        EXPECT_NEAR(it.value(), 0.0, 1e-9) << "debit = credit in entry " << it.key().constData();

    // The receipt: the student's sub-account against income, concept cut at 25 characters.
    EXPECT_EQ(d[0]["FECHA"], "20240305");
    // The student's code 123 is filled with zeros after 430 up to the 9 characters of a
    // sub-account, and the field adds blanks up to its width of 12.
    EXPECT_EQ(d[0]["SUBCTA"], "430000123   ");
    EXPECT_EQ(d[0]["CONTRA"].trimmed(), "");
    // The 25th character is the blank after the comma, so it stays in the raw field. The literal
    // is split after \xCD because the A that follows would be read as another hexadecimal digit.
    EXPECT_EQ(d[0]["CONCEPTO"], QByteArray("N/FRA.A345 GARC\xCD" "A L\xD3PEZ, "));
    EXPECT_EQ(d[0]["DOCUMENTO"], "A345      ");
    EXPECT_EQ(d[0]["EURODEBE"], "           15.50");
    EXPECT_EQ(d[0]["EUROHABER"].trimmed(), "");
    // The two lines of a receipt are not mirror images: the invoice number and the contra account
    // go on the income line and are blank on the student's.
    EXPECT_EQ(d[0]["FACTURA"].trimmed(), "");
    EXPECT_EQ(d[0]["DEPARTA"], "01 ");
    EXPECT_EQ(d[0]["CLAVE"], "P1    ");
    EXPECT_EQ(d[1]["SUBCTA"].trimmed(), "70500000");
    EXPECT_EQ(d[1]["CONTRA"].trimmed(), "430000123");
    EXPECT_EQ(d[1]["FACTURA"], "     345");
    EXPECT_EQ(d[1]["EUROHABER"], "           15.50");
    EXPECT_EQ(d[1]["CONCEPTO"], d[0]["CONCEPTO"]);
    // The collection of remittance 12: the bank against the student.
    for (int i : {2, 3}) {
        EXPECT_EQ(d[i]["CONCEPTO"].trimmed(), "REMESA N. 12");
        // The collection carries the bare receipt number, without the series that a receipt puts
        // before it (A345), and no department although the accounts row has one.
        EXPECT_EQ(d[i]["DOCUMENTO"].trimmed(), "346");
        EXPECT_EQ(d[i]["FECHA"], "20240310");
        EXPECT_EQ(d[i]["DEPARTA"].trimmed(), "");
    }
    // The bank is the Cbanco account of the options; the cash account 570000000 plays no part
    // here.
    EXPECT_EQ(d[2]["SUBCTA"].trimmed(), "57200001");
    EXPECT_EQ(d[2]["CONTRA"].trimmed(), "430000123");
    EXPECT_EQ(d[2]["EURODEBE"], "           30.00");
    EXPECT_EQ(d[3]["SUBCTA"].trimmed(), "430000123");
    EXPECT_EQ(d[3]["EUROHABER"], "           30.00");
    // The entry of asientos.DB.
    EXPECT_EQ(d[4]["SUBCTA"].trimmed(), "57200000");
    EXPECT_EQ(d[4]["CONTRA"].trimmed(), "43000000");
    EXPECT_EQ(d[4]["EURODEBE"], "           50.00");
    EXPECT_EQ(d[5]["SUBCTA"].trimmed(), "43000000");
    EXPECT_EQ(d[5]["EUROHABER"], "           50.00");
    EXPECT_EQ(d[5]["CONCEPTO"].trimmed(), "DEVOLUCION REC A344");

    const DbaseLeido subcuentas = compruebaDbase(lee(enCarpeta("xsubcta.dbf")), QDate(2024, 4, 1));
    // By the same sum, 32 + 12 * 32 + 1 = 417 means 12 fields.
    EXPECT_EQ(subcuentas.longitudCabecera, 417);
    EXPECT_EQ(subcuentas.longitudRegistro, 181);
    // The student appears in both the receipt and the remittance, yet gets a single row.
    ASSERT_EQ(subcuentas.registros.size(), size_t(1));
    const auto& s = subcuentas.registros[0];
    EXPECT_EQ(s["COD"].trimmed(), "430000123");
    EXPECT_EQ(s["TITULO"].trimmed(), QByteArray("GARC\xCD" "A L\xD3PEZ, ANA MAR\xCD" "A"));
    EXPECT_EQ(s["NIF"].trimmed(), "12345678Z");
    EXPECT_EQ(s["DOMICILIO"].trimmed(), "C/ MAYOR, 1");
    EXPECT_EQ(s["POBLACION"].trimmed(), "LE\xD3N");
    EXPECT_EQ(s["PROVINCIA"].trimmed(), "LE\xD3N");
    EXPECT_EQ(s["CODPOSTAL"], "24001");
    EXPECT_EQ(s["DIVISA"], " ");

    // Every row dated up to kHasta ends with S, including the cash rows and collection 347 that
    // gave no lines. A350 and ABRIL keep the flags they had, blank and N, so a later export can
    // still take them.
    EXPECT_EQ(marcas(), (QStringList{"A | 345 | S", "A | 350 | ", "346 | S", "347 | S", "COB REC Nº A345 | S",
                                     "MATERIAL OFICINA | S", "ABRIL | N", "DEVOLUCION REC A344 | S"}));

    ASSERT_FALSE(avances.empty());
    EXPECT_EQ(avances.back().fase, FaseTraspaso::Devoluciones);
    // The receipt may be reported anywhere in the sequence, so one matching report is enough. Its
    // total is 1 because A350 falls outside the period and is not counted.
    bool reciboVisto = false;
    for (const AvanceTraspaso& a : avances)
        reciboVisto |= a.fase == FaseTraspaso::Recibos && a.actual == "A 345 GARCÍA LÓPEZ, ANA MARÍA" && a.total == 1;
    EXPECT_TRUE(reciboVisto);
}

TEST_F(Traspaso, OtroLectorLeeLosFicherosEnWindows1252) {
    REQUIRE_DBFREAD(python);
    ASSERT_TRUE(exporta().hecho);

    const QJsonObject diario = readWithDbfread(python, enCarpeta("xdiario.dbf"));
    // dbfread chooses the encoding from the code page byte of the header, where 0x03 stands for
    // cp1252. The accented texts below therefore test that byte and the encoded text together.
    EXPECT_EQ(diario["encoding"].toString(), "cp1252");
    const QJsonArray registros = diario["records"].toArray();
    ASSERT_EQ(registros.size(), 6);
    EXPECT_TRUE(diario["deleted"].toArray().isEmpty());
    // A record comes as a plain array in field order; campoDbfread finds the position from the
    // field's name.
    const QJsonArray primero = registros[0].toArray();
    EXPECT_EQ(campoDbfread(diario, primero, "ASIEN").toInt(), 1);
    EXPECT_EQ(campoDbfread(diario, primero, "FECHA").toString(), "2024-03-05");
    // The blank kept as 25th character in the raw field is gone here, since dbfread strips the
    // padding of texts.
    EXPECT_EQ(campoDbfread(diario, primero, "CONCEPTO").toString(), "N/FRA.A345 GARCÍA LÓPEZ,");
    EXPECT_EQ(campoDbfread(diario, primero, "DOCUMENTO").toString(), "A345");
    EXPECT_DOUBLE_EQ(campoDbfread(diario, primero, "EURODEBE").toDouble(), 15.5);
    // An amount left blank comes back as null and not as 0, which tells an unwritten side from a
    // zero one.
    EXPECT_TRUE(campoDbfread(diario, primero, "EUROHABER").isNull());
    EXPECT_TRUE(campoDbfread(diario, primero, "NOCONV").isNull());
    const QJsonArray segundo = registros[1].toArray();
    EXPECT_EQ(campoDbfread(diario, segundo, "CONTRA").toString(), "430000123");
    EXPECT_EQ(campoDbfread(diario, segundo, "FACTURA").toInt(), 345);
    EXPECT_EQ(campoDbfread(diario, registros[2].toArray(), "CONCEPTO").toString(), "REMESA N. 12");

    const QJsonObject subcuentas = readWithDbfread(python, enCarpeta("xsubcta.dbf"));
    EXPECT_EQ(subcuentas["encoding"].toString(), "cp1252");
    ASSERT_EQ(subcuentas["records"].toArray().size(), 1);
    const QJsonArray fila = subcuentas["records"].toArray()[0].toArray();
    EXPECT_EQ(campoDbfread(subcuentas, fila, "COD").toString(), "430000123");
    EXPECT_EQ(campoDbfread(subcuentas, fila, "TITULO").toString(), "GARCÍA LÓPEZ, ANA MARÍA");
    EXPECT_EQ(campoDbfread(subcuentas, fila, "POBLACION").toString(), "LEÓN");
}

TEST_F(Traspaso, UnSegundoTraspasoNoTieneNadaQueEscribir) {
    ASSERT_TRUE(exporta().hecho);
    const QStringList marcadas = marcas();

    const TraspasoContaplus::Resultado r = exporta();

    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(r.apuntes, 0);
    // The files are written again even with nothing pending: header, field descriptors and end
    // mark without records, in place of those of the first export.
    EXPECT_EQ(compruebaDbase(lee(enCarpeta("xdiario.dbf")), QDate(2024, 4, 1)).registros.size(), size_t(0));
    EXPECT_EQ(compruebaDbase(lee(enCarpeta("xsubcta.dbf")), QDate(2024, 4, 1)).registros.size(), size_t(0));
    EXPECT_EQ(marcas(), marcadas);
}

TEST_F(Traspaso, UnaCarpetaQueNoSePuedeCrearNoMarcaNada) {
    // A plain file stands where the parent folder should be, so the folder below it cannot be
    // created whatever the user's permissions.
    const QString fichero = root.writeFile("no-es-carpeta", "x");
    TraspasoContaplus::Opciones o = opciones();
    o.cuentas.dir = QDir(fichero).filePath("traspaso");

    const TraspasoContaplus::Resultado r = exporta(o);

    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(r.error, "No se puede crear la carpeta " + QDir::toNativeSeparators(o.cuentas.dir));
    EXPECT_EQ(marcas(), sinMarcar());
}

TEST_F(Traspaso, SinCarpetaOSinCuentasNoEmpieza) {
    struct Caso {
        const char* que;
        std::function<void(TraspasoContaplus::Opciones&)> cambia;
        const char* error;
    };
    // Each case spoils one option; a folder made of blanks counts as missing.
    const std::vector<Caso> casos = {
        {"sin carpeta", [](auto& o) { o.cuentas.dir = "  "; },
         "Indique la carpeta en la que copiar los ficheros de traspaso"},
        {"sin cuenta de ingresos", [](auto& o) { o.cuentas.ingresos.clear(); },
         "Falta la cuenta de ingresos de los recibos en los parámetros contables"},
        {"sin cuenta de banco", [](auto& o) { o.cuentas.cbanco.clear(); },
         "Falta la cuenta del banco de las remesas en los parámetros contables"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Taken afresh for each case, so the option spoiled by the previous one is whole again and
        // cannot cause the error.
        TraspasoContaplus::Opciones o = opciones();
        c.cambia(o);
        const TraspasoContaplus::Resultado r = exporta(o);
        EXPECT_FALSE(r.hecho);
        EXPECT_EQ(r.error, QString::fromUtf8(c.error));
        EXPECT_EQ(marcas(), sinMarcar());
        // The fixture does not create the folder, and entryList gives an empty list for one that
        // does not exist, so this holds whether or not the folder was made.
        EXPECT_TRUE(ficherosDe(carpeta()).isEmpty());
    }
}

// A failure once the files are written: the previous export's files stay as they were, no
// temporary file is left, nothing is marked.
class TraspasoQueFalla : public TraspasoFixture {
protected:
    void SetUp() override {
        TraspasoFixture::SetUp();
        // The base fixture leaves the folder unmade and QFile::copy does not create it. The old
        // contents are plain text, not dBase, so they cannot be confused with an export.
        QDir().mkpath(carpeta());
        QFile::copy(root.writeFile("antes-diario", "diario de antes"), enCarpeta("xdiario.dbf"));
        QFile::copy(root.writeFile("antes-subcta", "subcuentas de antes"), enCarpeta("xsubcta.dbf"));
    }
    // Callers that cannot foresee the message pass an empty text, which contains() accepts for
    // whatever error comes back.
    void esperaNadaHecho(const TraspasoContaplus::Resultado& r, const char* error) {
        EXPECT_FALSE(r.hecho);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(error))) << r.error.toStdString();
        EXPECT_EQ(ficherosDe(carpeta()), (QStringList{"xdiario.dbf", "xsubcta.dbf"}));
        EXPECT_EQ(lee(enCarpeta("xdiario.dbf")), "diario de antes");
        EXPECT_EQ(lee(enCarpeta("xsubcta.dbf")), "subcuentas de antes");
        // The flags are read through a separate desktop, so they do not depend on what the
        // exporting session still holds in memory.
        const auto otro = otroEscritorio();
        EXPECT_EQ(filas(*otro, "caixa", {"Concept", "Contabil"}),
                  (QStringList{"COB REC Nº A345 | N", "MATERIAL OFICINA | ", "ABRIL | N"}));
        EXPECT_EQ(filas(*otro, "recibos.db", {"Factura", "Modif"}), (QStringList{"345 | ", "350 | "}));
    }
};

TEST_F(TraspasoQueFalla, UnaMarcaQueNoSeGrabaDejaTodoComoEstaba) {
    haceFallar(curso(), "caixa");
    esperaNadaHecho(exporta(), "fallo provocado");
    dejaDeFallar(curso(), "caixa");
    // Covers the flags of all four tables, while esperaNadaHecho looks at cash and receipts alone.
    EXPECT_EQ(marcas(), sinMarcar());
}

TEST_F(TraspasoQueFalla, UnFicheroQueNoPuedeOcuparSuSitioDevuelveElOtro) {
    QFile::remove(enCarpeta("xsubcta.dbf"));
    QDir().mkpath(enCarpeta("xsubcta.dbf")); // a folder where the file must go
    // With a file inside, the folder can be neither removed as an empty one nor replaced by a
    // rename.
    root.writeFile("contaplus/traspaso/xsubcta.dbf/dentro", "x");

    const TraspasoContaplus::Resultado r = exporta();

    EXPECT_FALSE(r.hecho);
    EXPECT_TRUE(r.error.contains("xsubcta.dbf")) << r.error.toStdString();
    EXPECT_EQ(lee(enCarpeta("xdiario.dbf")), "diario de antes");
    // ficherosDe lists files and no folders, so the obstacle does not appear. This list differs
    // from the one esperaNadaHecho expects, hence the separate checks.
    EXPECT_EQ(ficherosDe(carpeta()), QStringList{"xdiario.dbf"});
    EXPECT_EQ(marcas(), sinMarcar());
}

// The commit of the marks fails as a lost connection makes it fail: before the database commits
// (nothing marked, the files as they were) or after it (everything marked, the new files stay).
class TraspasoSinRespuesta : public TraspasoQueFalla, public testing::WithParamInterface<CommitSinRespuesta::Corte> {
protected:
    void SetUp() override {
        // Built before the base SetUp prepares the course, which is why corte is an optional and
        // not a plain member.
        corte.emplace(onServer());
        TraspasoQueFalla::SetUp();
        corte->dejaDeDesviar();
    }
    void TearDown() override {
        // The hook is static and its lambda refers to this test object, so it must be cleared
        // before the object goes. corte is then released last, in the reverse order of SetUp.
        TraspasoContaplus::antesDeConfirmarDePrueba = nullptr;
        TraspasoQueFalla::TearDown();
        corte.reset();
    }
    std::optional<CommitSinRespuesta> corte;
};

TEST_P(TraspasoSinRespuesta, LosFicherosSiguenALasMarcas) {
    // Armed from inside the hook, so that the cut falls on the commit that follows it and not on
    // an earlier one of the export.
    TraspasoContaplus::antesDeConfirmarDePrueba = [&] { corte->enElProximoCommit(curso(), GetParam()); };

    const TraspasoContaplus::Resultado r = exporta();

    if (GetParam() == CommitSinRespuesta::Corte::AntesDeConfirmar) {
        esperaNadaHecho(r, "");
        return;
    }
    // The export must report success although the answer to the commit was lost: with the rows
    // marked, going back to the old files would leave their lines in no file at all.
    EXPECT_TRUE(r.hecho) << r.error.toStdString();
    EXPECT_EQ(compruebaDbase(lee(enCarpeta("xdiario.dbf")), QDate(2024, 4, 1)).registros.size(), size_t(6));
    EXPECT_EQ(ficherosDe(carpeta()), (QStringList{"xdiario.dbf", "xsubcta.dbf"}));
    const auto otro = otroEscritorio();
    EXPECT_EQ(filas(*otro, "recibos.db", {"Factura", "Modif"}), (QStringList{"345 | S", "350 | "}));
}

INSTANTIATE_TEST_SUITE_P(Cortes, TraspasoSinRespuesta,
                         testing::Values(CommitSinRespuesta::Corte::AntesDeConfirmar,
                                         CommitSinRespuesta::Corte::TrasConfirmar),
                         [](const testing::TestParamInfo<CommitSinRespuesta::Corte>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so each value gets a plain word.
                             return info.param == CommitSinRespuesta::Corte::TrasConfirmar ? "TrasConfirmar"
                                                                                            : "AntesDeConfirmar";
                         });

TEST_F(Traspaso, LaCarpetaDelCursoTieneSusCopiasConElMismoDiseno) {
    // The lengths are those checked in the exported files. The names keep their exact mix of
    // capitals, which matters where the file system tells them apart.
    for (const auto& [nombre, cabecera, registro] : {std::tuple{"XDIARIO.DBF", 1057, 308}, std::tuple{"Xsubcta.DBF", 417, 181}}) {
        SCOPED_TRACE(nombre);
        const engine::DbfFile fichero(QDir(curso().folder()).filePath(QLatin1String(nombre)));
        EXPECT_EQ(fichero.headerLength(), cabecera);
        EXPECT_EQ(fichero.recordLength(), registro);
        EXPECT_EQ(fichero.codePageByte(), 0x03);
        // Compares the number of fields with the program's own definition; names and widths are
        // not compared one by one.
        EXPECT_EQ(fichero.fields().size(), (QLatin1String(nombre) == QLatin1String("XDIARIO.DBF") ? camposXdiario()
                                                                                               : camposXsubcta())
                                               .size());
    }
}

TEST(FicherosContaplus, LosTextosSeCortanPorCaracteresYLosImportesLlevanSusDecimales) {
    TempFolder carpeta;
    ApunteDiario a;
    a.asiento = 7;
    a.fecha = QDate(2024, 2, 29);
    // The first 25 characters end at VEINT. In UTF-8 the two Ñ, the € and the Á take 5 extra
    // bytes, so a cut by bytes would stop earlier.
    a.concepto = QString::fromUtf8("ÑOÑO €UROS Y MÁS DE VEINTICINCO LETRAS");
    // The emoji takes two UTF-16 units in a QString, so a conversion unit by unit would give two
    // marks.
    a.documento = QString::fromUtf8("C\U0001F600D");
    a.departamento = "0123";
    a.importe = 1234.567;
    // Sends the amount to EUROHABER, rounded from 1234.567 to 1234.57, and leaves EURODEBE as 16
    // blanks.
    a.alDebe = false;
    escribeFicherosContaplus(carpeta.filePath("d.dbf"), carpeta.filePath("s.dbf"), {a}, {}, QDate(2024, 3, 1));

    const DbaseLeido d = compruebaDbase(carpeta.readFile("d.dbf"), QDate(2024, 3, 1));
    ASSERT_EQ(d.registros.size(), size_t(1));
    EXPECT_EQ(d.registros[0]["ASIEN"], "     7");
    EXPECT_EQ(d.registros[0]["FECHA"], "20240229");
    EXPECT_EQ(d.registros[0]["CONCEPTO"], QByteArray("\xD1O\xD1O \x80UROS Y M\xC1S DE VEINT"));
    EXPECT_EQ(d.registros[0]["DOCUMENTO"], "C?D       ") << "a character outside the code page is one '?'";
    EXPECT_EQ(d.registros[0]["DEPARTA"], "012");
    EXPECT_EQ(d.registros[0]["EUROHABER"], "         1234.57");
    EXPECT_EQ(d.registros[0]["EURODEBE"], QByteArray(16, ' '));
    // An empty list of sub-accounts still gives a complete file with no records.
    EXPECT_EQ(compruebaDbase(carpeta.readFile("s.dbf"), QDate(2024, 3, 1)).registros.size(), size_t(0));
}

} // namespace
