// The file-selection route's archive in each multi-volume mode of the zip options dialog, read back
// with Info-ZIP: the volumes joined by `zip -s 0` and tested by `unzip -t`.
#include "backup/seleccion_copia.h"

#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Two files of noise, 150 KB each: the second starts past the first 100 KB.
class SeleccionEnVolumenes : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta.writeFile("db/alumnos.db", bytesAlAzar(150000, 21));
        carpeta.writeFile("db/recibos.db", bytesAlAzar(150000, 22));
        QDir().mkpath(trabajo);
        QDir().mkpath(carpeta.filePath("medio"));
        QDir().mkpath(carpeta.filePath("elegido"));
        opciones.ficheros = {carpeta.filePath("db/*.*")};
        opciones.guardaRutas = false;
        opciones.archivo = carpeta.filePath("elegido/mia.zip");
        medio.carpeta = carpeta.filePath("medio");
        medio.capacidad = [](const QString&) { return qint64(100000); };
        avisos.compresion.linea = [this](const QString& l) { registro << l; };
        avisos.mensaje = [this](const QString& m) { mensajes << m; };
        avisos.confirmar = [this](const QString& p) {
            preguntas << p;
            return true;
        };
    }

    ResultadoMedio comprime() { return comprimirSeleccionEnVolumenes(opciones, {}, medio, trabajo, avisos); }
    QStringList en(const char* sub) const { return QDir(carpeta.filePath(sub)).entryList(QDir::Files); }

    // The set joined by Info-ZIP passes its test and holds both files.
    void compruebaConjunto(const QString& ultimo) {
        const QString unido = carpeta.filePath("unido.zip");
        const SalidaHerramienta union_ = ejecutar("zip", {"-s", "0", ultimo, "--out", unido});
        ASSERT_EQ(union_.codigo, 0) << union_.salida.toStdString();
        const SalidaHerramienta prueba = ejecutar("unzip", {"-t", unido});
        EXPECT_EQ(prueba.codigo, 0) << prueba.salida.toStdString();
        EXPECT_EQ(ejecutar("unzip", {"-Z1", unido}).salida.split('\n', Qt::SkipEmptyParts),
                  (QStringList{"alumnos.db", "recibos.db"}));
    }

    TempFolder carpeta;
    QString trabajo = carpeta.filePath("zip");
    ZipOptions opciones;
    MedioExtraible medio;
    AvisosRuta avisos;
    QStringList registro, mensajes, preguntas;
};

TEST_F(SeleccionEnVolumenes, NoMultiVolumeWritesOnePlainArchiveAtThePathChosen) {
    opciones.multiModo = ZipOptions::MultiModo::Ninguno;
    const ResultadoMedio r = comprime();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.volumenes, QStringList{opciones.archivo});
    EXPECT_EQ(en("elegido"), QStringList{"mia.zip"});
    EXPECT_EQ(ejecutar("unzip", {"-t", opciones.archivo}).codigo, 0);
    ASSERT_EQ(r.entradas.size(), 2);
    EXPECT_EQ(r.entradas[1].disco, 1);
}

// Blocks of the dialog's sizes beside the archive chosen; the first block has its own size.
TEST_F(SeleccionEnVolumenes, BlocksAreCutToTheDialogsSizesInTheFolderOfTheArchiveChosen) {
    opciones.multiModo = ZipOptions::MultiModo::Bloques;
    opciones.primerBloque = 60000;
    opciones.tamanoBloque = 100000;
    const ResultadoMedio r = comprime();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 2);
    EXPECT_EQ(en("elegido"), (QStringList{"mia.z01", "mia.z02", "mia.z03", "mia.zip"}));
    EXPECT_LE(QFileInfo(carpeta.filePath("elegido/mia.z01")).size(), 60000);
    EXPECT_GT(QFileInfo(carpeta.filePath("elegido/mia.z02")).size(), 60000);
    for (const QString& v : r.volumenes)
        EXPECT_LE(QFileInfo(v).size(), 100000) << v.toStdString();
    EXPECT_TRUE(preguntas.isEmpty()) << "blocks ask for no medium";
    EXPECT_TRUE(QDir(trabajo).isEmpty()) << "the whole archive is only a step";
    compruebaConjunto(carpeta.filePath("elegido/mia.zip"));
    ASSERT_EQ(r.entradas.size(), 2);
    EXPECT_EQ(r.entradas[0].disco, 1);
    EXPECT_EQ(r.entradas[1].disco, 2) << "150000 bytes on: past the 60000 of the first block";
}

// Spanning goes onto the removable medium, keeping the first block size free on the first one and
// asking for each next medium; the earlier media are taken out of the drive as they fill.
TEST_F(SeleccionEnVolumenes, SpanningFillsTheMediaKeepingTheFirstBlockFreeOnTheFirst) {
    const QString retirados = carpeta.filePath("retirados");
    QDir().mkpath(retirados);
    auto retira = [&] {
        for (const QString& f : en("medio"))
            QFile::rename(carpeta.filePath("medio/" + f), retirados + "/" + f);
    };
    avisos.confirmar = [&](const QString& p) {
        preguntas << p;
        retira();
        return true;
    };
    opciones.multiModo = ZipOptions::MultiModo::Span;
    opciones.libresPrimerDisco = 30000;
    const ResultadoMedio r = comprime();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    retira();
    EXPECT_EQ(QDir(retirados).entryList(QDir::Files), (QStringList{"mia.z01", "mia.z02", "mia.z03", "mia.zip"}));
    EXPECT_LE(QFileInfo(retirados + "/mia.z01").size(), 70000);
    EXPECT_EQ(preguntas, (QStringList{textoSiguienteDisco(2, "mia.zip"), textoSiguienteDisco(3, "mia.zip"),
                                      textoSiguienteDisco(4, "mia.zip")}));
    EXPECT_TRUE(en("elegido").isEmpty());
    EXPECT_TRUE(QDir(trabajo).isEmpty());
    compruebaConjunto(retirados + "/mia.zip");
    ASSERT_EQ(r.entradas.size(), 2) << "listed although the earlier media are gone";
    EXPECT_EQ(r.entradas[1].disco, 2);
}

// "Mover archivos" deletes the files only once the volumes are written: a set that cannot be cut
// leaves every file where it was and no volume behind.
TEST_F(SeleccionEnVolumenes, FilesAreMovedOnlyOnceTheVolumesAreWritten) {
    int confirmaciones = 0;
    avisos.compresion.confirmarBorrado = [&](int) { return ++confirmaciones > 0; };
    opciones.moverArchivos = true;
    opciones.multiModo = ZipOptions::MultiModo::Bloques;
    opciones.tamanoBloque = 20;  // smaller than an entry's header
    ResultadoMedio r = comprime();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(mensajes, QStringList{r.error});
    EXPECT_EQ(confirmaciones, 0);
    EXPECT_EQ(en("db"), (QStringList{"alumnos.db", "recibos.db"}));
    EXPECT_TRUE(en("elegido").isEmpty());

    opciones.tamanoBloque = 100000;
    r = comprime();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(confirmaciones, 1);
    EXPECT_TRUE(en("db").isEmpty());
    compruebaConjunto(carpeta.filePath("elegido/mia.zip"));
}

TEST_F(SeleccionEnVolumenes, SpanningWithNoMediumSaysSoAndWritesNothing) {
    opciones.multiModo = ZipOptions::MultiModo::Span;
    medio.carpeta = carpeta.filePath("no-montado");
    const ResultadoMedio r = comprime();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(mensajes, QStringList{"No hay ningún disquete en la unidad A"});
    EXPECT_TRUE(QDir(trabajo).isEmpty());
    EXPECT_TRUE(registro.isEmpty()) << "nothing was archived";
}

} // namespace
