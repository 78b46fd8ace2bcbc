/*
 * Checks which files a backup selection expands to and under what names they are stored. `SetUp`
 * builds a small tree with a subfolder, and `archivosDeSeleccion` turns file paths, masks or a
 * bare folder into entries that pair the source path with the stored name. The tests vary
 * recursion, stored paths and the root folder, then look at those names. A separate check covers
 * `carpetaTieneArchivos`, which judges only the top level of a folder.
 */
#include "backup/archivos_zip.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

QStringList nombres(const QList<ArchivoZip>& archivos)
{
    QStringList n;
    for (const ArchivoZip& a : archivos)
        n << a.nombre;
    return n;
}

class SeleccionArchivos : public testing::Test {
protected:
    // "LEEME" has no extension, to show that "*.*" matches it as well, and "recibos.db" lies one
    // level down, so it appears only with recursion.
    void SetUp() override
    {
        carpeta.writeFile("db/alumnos.db", "a");
        carpeta.writeFile("db/LEEME", "b");
        carpeta.writeFile("db/notas.txt", "c");
        carpeta.writeFile("db/db2014/recibos.db", "d");
    }
    QString db() const { return carpeta.filePath("db"); }
    TempFolder carpeta;
};

} // namespace

TEST_F(SeleccionArchivos, MasksRecursionAndStoredPaths) {
    struct Caso {
        const char* mascara;
        bool recursivo, rutas;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"*.*", false, true, {"LEEME", "alumnos.db", "notas.txt"}},
        {"*.*", true, true, {"LEEME", "alumnos.db", "db2014/recibos.db", "notas.txt"}},
        {"*.*", true, false, {"LEEME", "alumnos.db", "recibos.db", "notas.txt"}},
        {"*.db", true, true, {"alumnos.db", "db2014/recibos.db"}},
        {"", false, true, {"LEEME", "alumnos.db", "notas.txt"}},  // the folder itself
    };
    for (const Caso& c : casos) {
        // An empty mask passes the folder path itself, which must select the same files as "*.*".
        const QString especificacion = *c.mascara ? db() + "/" + c.mascara : db();
        QStringList obtenidos = nombres(archivosDeSeleccion({especificacion}, {c.recursivo, c.rutas, {}}));
        // Both lists are sorted because the order of a folder listing is not part of what is
        // tested here.
        obtenidos.sort();
        QStringList esperados = c.esperados;
        esperados.sort();
        EXPECT_EQ(obtenidos, esperados) << c.mascara << " recursivo " << c.recursivo << " rutas " << c.rutas;
    }
}

TEST_F(SeleccionArchivos, AFileChosenTwiceIsArchivedOnceAndTheRootFolderShapesThePaths) {
    const QString alumnos = db() + "/alumnos.db";
    // With `db()` as root, names are stored relative to it, so the nested file keeps "db2014/"
    // although recursion is off: it was named directly. The result is not sorted here, so the
    // first appearance also fixes the order.
    const auto archivos = archivosDeSeleccion({alumnos, alumnos, db() + "/db2014/recibos.db"}, {false, true, db()});
    EXPECT_EQ(nombres(archivos), (QStringList{"alumnos.db", "db2014/recibos.db"}));
    EXPECT_EQ(archivos.first().origen, alumnos);
}

TEST_F(SeleccionArchivos, OnlyPlainFilesDirectlyInTheFolderCount) {
    // Holds one file in a subfolder and one hidden file; neither may count as content.
    TempFolder vacia;
    vacia.writeFile("db2014/recibos.db", "x");
    vacia.writeFile(".oculto", "x");
    EXPECT_FALSE(carpetaTieneArchivos(vacia.path()));
    EXPECT_TRUE(carpetaTieneArchivos(db()));
}
