/*
 * Checks how files and folders become rows of the burn list, and how those rows become calls that
 * lay out a disc. The rows come from real temporary files; the layout goes to a GrabadoraFalsa,
 * whose recorded calls are compared as text, so both their order and their arguments count.
 */
#include "backup/lista_quemado.h"
#include "grabadora_falsa.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Joined into one string so that a failed comparison prints the calls line by line.
std::string texto(const QStringList &lista) { return lista.join(u'\n').toStdString(); }

TEST(ListaQuemado, SizesAreGroupedWithDotsAndZeroIsBlank) {
    // 999 and 1000 stand on either side of the first dot, and the last value needs two.
    const std::pair<std::int64_t, const char *> casos[] = {{0, ""}, {7, "7"}, {999, "999"}, {1000, "1.000"}, {125056429, "125.056.429"}};
    for (const auto &[bytes, esperado] : casos)
        EXPECT_EQ(textoMiles(bytes), QString::fromLatin1(esperado)) << bytes;
}

TEST(ListaQuemado, RowsOfDroppedFoldersAreCheckedAndCountEveryFileBelow) {
    TempFolder datos;
    datos.writeFile(QStringLiteral("docs/a.txt"), QByteArray(1500, 'a'));
    datos.writeFile(QStringLiteral("docs/sub/b.txt"), QByteArray(1500, 'b'));
    // The folder adds up 1500 bytes of its own file and 1500 from sub, which gives 3.000, and its
    // path gains a final slash. Only the folder's row has its second field true.
    EXPECT_EQ(filaCarpeta(datos.filePath(QStringLiteral("docs"))),
              (FilaQuemado{datos.filePath(QStringLiteral("docs/")), true, QStringLiteral("3.000")}));
    EXPECT_EQ(filaArchivo(datos.filePath(QStringLiteral("docs/a.txt"))),
              (FilaQuemado{datos.filePath(QStringLiteral("docs/a.txt")), false, QStringLiteral("1.500")}));
}

TEST(ListaQuemado, FillDiscLayoutFollowsTheThreeStatesOfGuardarCamino) {
    TempFolder datos;
    datos.writeFile(QStringLiteral("docs/a.txt"), "a");
    const QString carpeta = datos.filePath(QStringLiteral("docs/"));
    const QString archivo = datos.filePath(QStringLiteral("docs/a.txt"));
    struct Caso {
        GuardarCamino camino;
        const char *opciones;
    };
    // Of the four combinations of the two flags, completo=1 with camino=0 does not occur.
    const Caso casos[] = {{GuardarCamino::NoGuardar, "camino=0 completo=0"},
                          {GuardarCamino::Guardar, "camino=1 completo=0"},
                          {GuardarCamino::CaminoCompleto, "camino=1 completo=1"}};
    for (const Caso &c : casos) {
        GrabadoraFalsa g;
        FillDiscLayout(g, {{{carpeta, false, {}}, {archivo, false, {}}}, c.camino, true, 0}, {});
        // Both values go in with one arg call, so a percent sign in the path is not taken for
        // another placeholder.
        EXPECT_EQ(texto(g.llamadas),
                  texto({QStringLiteral("anadeCarpeta / %1 archivar=1 %2 recursivo=0 63 *.*").arg(carpeta, QLatin1String(c.opciones)),
                         QStringLiteral("anadeArchivo / %1 %2").arg(archivo, QLatin1String(c.opciones))}));
    }
}

TEST(ListaQuemado, AnEmptyListAddsNothingButTheImportedSession) {
    ScriptedMessages mensajes;
    GrabadoraFalsa g;
    FillDiscLayout(g, {}, {});
    EXPECT_TRUE(g.llamadas.isEmpty());
    EXPECT_TRUE(disposicionVacia(g));
    // One message in all: the empty list is reported once across the two calls above.
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Debe seleccionar al menos un archivo o una carpeta")});

    PeticionDisposicion peticion;
    // A value of -1 still counts as a request to import, and the imported session alone keeps the
    // layout from being empty.
    peticion.sesionImportar = -1;
    FillDiscLayout(g, peticion, {});
    EXPECT_EQ(texto(g.llamadas), "importaSesion -1");
    EXPECT_FALSE(disposicionVacia(g));
}

} // namespace
