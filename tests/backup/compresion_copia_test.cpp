/*
 * Runs `comprimirCopia` on a folder with two known files and checks the result, the log and what
 * is left on disk. The request says what to archive and where, and the callbacks in `avisos` carry
 * log lines, the current file and the question before deleting. Each test changes only the part of
 * the fixture it needs before the call. Archives are tested with external tools, so that the code
 * under test does not vouch for itself.
 */
#include "backup/compresion_copia.h"

#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class CompresionCopia : public testing::Test {
protected:
    // The contents have 7 and 12 bytes, which gives the total of 19 in the log test. Source and
    // destination are separate folders, so the archive does not fall under the mask unless a test
    // puts it there.
    void SetUp() override
    {
        origen.writeFile("db/alumnos.txt", "alumnos");
        origen.writeFile("db/recibos.txt", "recibos 2014");
        peticion.especificaciones = {origen.filePath("db/*.*")};
        peticion.destino = destino.filePath("20240131_1.zip");
        avisos.linea = [this](const QString& l) { log << l; };
    }
    QStringList quedan() const { return QDir(origen.filePath("db")).entryList(QDir::Files); }

    TempFolder origen;
    TempFolder destino;
    PeticionCompresion peticion;
    AvisosCompresion avisos;
    QStringList log;
};

} // namespace

TEST_F(CompresionCopia, TheLogCountsTheFilesAndBytesAndNamesEachFile) {
    QStringList actuales;
    avisos.archivoActual = [&](const QString& n) { actuales << n; };
    const ResultadoCompresion r = comprimirCopia(peticion, avisos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 2);
    // The log opens with a line holding a single space, then gives the totals before the first
    // file. Log lines show the full native path, while `archivoActual` receives only the file
    // name.
    EXPECT_EQ(log, (QStringList{" ", "Numero de archivos a comprimir: 2", "Total bytes a procesar: 19",
                                "Comprimiendo " + QDir::toNativeSeparators(origen.filePath("db/alumnos.txt")),
                                "Comprimiendo " + QDir::toNativeSeparators(origen.filePath("db/recibos.txt"))}));
    EXPECT_EQ(actuales, (QStringList{"alumnos.txt", "recibos.txt"}));
}

TEST_F(CompresionCopia, NothingToArchiveIsNoArchive) {
    // A mask that matches nothing is a success with zero files; callers must look at `archivos`
    // before they expect an archive to exist.
    peticion.especificaciones = {origen.filePath("db/*.xls")};
    const ResultadoCompresion r = comprimirCopia(peticion, avisos);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.archivos, 0);
    EXPECT_FALSE(QFileInfo::exists(peticion.destino));
}

TEST_F(CompresionCopia, TheArchiveIsNeverPartOfItself) {
    // The destination lies in the source folder and matches "*.*", and an older archive is already
    // there. It must be left out of the selection, so the count stays at 2, not 3.
    peticion.destino = origen.filePath("db/copia.zip");
    origen.writeFile("db/copia.zip", "una copia anterior");
    const ResultadoCompresion r = comprimirCopia(peticion, avisos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivos, 2);
    EXPECT_EQ(ejecutar("unzip", {"-t", peticion.destino}).codigo, 0);
}

TEST_F(CompresionCopia, MovingDeletesTheFilesOnlyOnceTheArchiveReadsBackAndTheUserConfirms) {
    peticion.moverArchivos = true;
    // With a password set, the archive has to be readable with that same password before anything
    // may be deleted.
    peticion.zip.contrasena = "clave";
    int preguntas = 0;
    // The question must come once and carry the number of files archived. Answering false keeps
    // the files but the run still succeeds.
    avisos.confirmarBorrado = [&](int n) {
        ++preguntas;
        EXPECT_EQ(n, 2);
        return false;
    };
    ASSERT_TRUE(comprimirCopia(peticion, avisos).ok);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(quedan().size(), 2);  // the user said no

    avisos.confirmarBorrado = [&](int) { return true; };
    // The second run writes to the same destination, so an existing archive does not stop it.
    const ResultadoCompresion r = comprimirCopia(peticion, avisos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.borrados, 2);
    EXPECT_TRUE(quedan().isEmpty());
    EXPECT_EQ(ejecutar("7z", {"t", "-pclave", peticion.destino}).codigo, 0);
}

TEST_F(CompresionCopia, AFailedArchiveDeletesNothing) {
    peticion.moverArchivos = true;
    // The parent folder does not exist, so the archive cannot be written. The confirmation below
    // would say yes, which leaves the failure as the only thing that keeps the files.
    peticion.destino = destino.filePath("no/existe/copia.zip");
    avisos.confirmarBorrado = [](int) { return true; };
    const ResultadoCompresion r = comprimirCopia(peticion, avisos);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(quedan().size(), 2);
}
