/*
 * Exercises GrabadoraLibburn from source files to finished image without a real drive: a stdio:
 * file in a temporary folder plays the disc, and the xorriso program reads the results back. A
 * burn follows a fixed path: fill the layout, prepare it, start, wait for the end event, clear the
 * layout and eject. The fixture's quema and esperaFin wrap the steps after the filling, and carga
 * must come before the disc is used again. The list of archived files lives beside the disc and
 * links one burn to the next.
 */
#include "backup/grabacion_manifiesto.h"
#include "backup/grabadora_libburn.h"
#include "herramientas.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The files and folders of an image, as xorriso lists them.
QSet<QString> contenidoImagen(const QString &imagen) {
    // Opened with -indev, the image is only read. With -abort_on FAILURE a damaged or absent image
    // shows up as a non-zero exit code instead of a short list.
    const SalidaHerramienta r =
        ejecutar(QStringLiteral("xorriso"),
                 {QStringLiteral("-abort_on"), QStringLiteral("FAILURE"), QStringLiteral("-indev"),
                  QStringLiteral("stdio:") + imagen, QStringLiteral("-find"), QStringLiteral("/")});
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    QSet<QString> rutas;
    for (const QString &linea : QString::fromUtf8(r.bytes).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        // xorriso prints each path in single quotes, which sets paths apart from messages. The
        // root is left out and the quotes are cut: '/docs' has 7 characters, and mid(1, 5) leaves
        // /docs. Folders are listed as well as files, so expected sets must name both.
        if (l.startsWith(QLatin1String("'/")) && l.endsWith(QLatin1Char('\'')) && l != QLatin1String("'/'"))
            rutas.insert(l.mid(1, l.size() - 2));
    }
    return rutas;
}

QString contenidoArchivoImagen(const QString &imagen, const QString &ruta, const TempFolder &carpeta) {
    const QString destino = carpeta.filePath(QStringLiteral("extraido.bin"));
    // Calls within a test share this name. A file left by an earlier call could pass for the new
    // result if the extraction failed.
    QFile::remove(destino);
    // xorriso refuses to copy from the image to the file system unless -osirrox is switched on
    // first.
    const SalidaHerramienta r =
        ejecutar(QStringLiteral("xorriso"),
                 {QStringLiteral("-abort_on"), QStringLiteral("FAILURE"), QStringLiteral("-osirrox"),
                  QStringLiteral("on"), QStringLiteral("-indev"), QStringLiteral("stdio:") + imagen,
                  QStringLiteral("-extract"), ruta, destino});
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    QFile f(destino);
    // A file that can't be opened gives an empty text, so the caller's comparison fails with a
    // readable message.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Grabacion : ::testing::Test {
    // Declared first because the paths below are built from it, and destroyed last, once the
    // writer is gone.
    TempFolder carpeta;
    QString disco = carpeta.filePath(QStringLiteral("disco.img"));
    QString manifiesto = carpeta.filePath(QStringLiteral("ajustes/grabacion_archivados.txt"));
    std::mutex mutex;
    QStringList log;
    // A promise takes one value only, so each burn needs a fresh one; esperaFin puts it in place.
    std::promise<QString> fin;
    // Declared last so that it is destroyed first: its handlers use the mutex, the log and the
    // promise above.
    std::unique_ptr<GrabadoraLibburn> grabadora;

    void SetUp() override {
        QDir().mkpath(carpeta.filePath(QStringLiteral("ajustes")));
        abre();
    }

    // Makes a new writer on the current disco, dropping the old one. The manifest path stays the
    // same, so a test can change disco, call this again and still find what earlier burns
    // recorded.
    void abre() {
        grabadora = std::make_unique<GrabadoraLibburn>(manifiesto,
                                                       QStringList{QStringLiteral("stdio:") + disco}, false);
        EventosGrabadora e;
        e.log = [this](const QString &l) {
            // Serialises the appends, should log lines come from more than one thread.
            std::lock_guard lock(mutex);
            log.append(l);
        };
        // A second end event before esperaFin has renewed the promise would throw, so every burn
        // that starts must be waited for.
        e.alTerminarEscritura = [this](const QString &error) { fin.set_value(error); };
        grabadora->fijaEventos(e);
        // A failed assertion returns from abre alone. Called from SetUp it also keeps the test
        // body from running; called inside a test, the test goes on.
        ASSERT_TRUE(grabadora->iniciaAcceso());
        ASSERT_EQ(grabadora->unidades(), QStringList{QStringLiteral("stdio:") + disco});
        ASSERT_TRUE(grabadora->seleccionaUnidad(QStringLiteral("stdio:") + disco));
    }

    // Waits for the end event; the error text (empty on success).
    QString esperaFin() {
        // get_future may be called once per promise. If the event has come already, its value is
        // kept and the wait ends at once.
        auto futuro = fin.get_future();
        EXPECT_EQ(futuro.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        // Waits for the writer itself too, before fin is replaced, so that a handler still at work
        // can't touch the promise during the swap.
        grabadora->esperaFin();
        // The future keeps the shared state alive, so the text can still be read after the swap.
        // Had no value arrived, get() would throw a broken promise instead of blocking for ever.
        fin = {};
        return futuro.get();
    }

    // Burns what is in the layout and lets the disc file go, so that others can read it.
    QString quema() {
        // A start needs a layout of at least one sector. On failure the log goes into the returned
        // text, so a comparison with "" shows the reason.
        if (grabadora->preparaParaDisco() <= 0 || !grabadora->quema())
            return QStringLiteral("no empieza: ") + log.join(QLatin1Char('\n'));
        const QString error = esperaFin();
        // Comes after the end of the burn, so the next folders start from an empty layout rather
        // than adding to what was just written.
        grabadora->limpiaDisposicion();
        grabadora->expulsa();
        return error;
    }

    // Returns the full path. The default content is 5 bytes long, and tests that check sizes count
    // on it.
    QString fuente(const QString &ruta, const QByteArray &bytes = "datos") {
        return carpeta.writeFile(QStringLiteral("fuente/") + ruta, bytes);
    }
    void fuentes(std::initializer_list<const char *> rutas) {
        for (const char *r : rutas)
            fuente(QString::fromUtf8(r));
    }
    QString rutaFuente(const QString &ruta) const {
        return carpeta.filePath(QStringLiteral("fuente/") + ruta);
    }
};

// One character more than the 107 that the log line for skipped names gives as the limit.
const QString kNombreLargo = QString(104, QLatin1Char('n')) + QStringLiteral(".txt"); // 108 characters

} // namespace

TEST_F(Grabacion, FolderRowsTakeSubFoldersOnlyWhenChecked) {
    fuentes({"docs/a.txt", "docs/sub/b.txt", "otros/c.txt", "otros/sub/d.txt"});
    // Only recursivo differs between the two sets of options, so the missing docs/sub can be put
    // down to it alone.
    OpcionesCarpeta sinMarcar;
    sinMarcar.guardarCamino = true;
    OpcionesCarpeta marcada = sinMarcar;
    marcada.recursivo = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), sinMarcar));
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("otros")), marcada));
    // The three are docs/a.txt, otros/c.txt and otros/sub/d.txt; docs/sub/b.txt stays out.
    EXPECT_EQ(grabadora->numeroArchivos(), 3);
    ASSERT_EQ(quema().toStdString(), "");
    EXPECT_EQ(contenidoImagen(disco), (QSet<QString>{"/docs", "/docs/a.txt", "/otros", "/otros/c.txt",
                                                     "/otros/sub", "/otros/sub/d.txt"}));
    EXPECT_EQ(contenidoArchivoImagen(disco, QStringLiteral("/otros/sub/d.txt"), carpeta),
              QStringLiteral("datos"));
}

TEST_F(Grabacion, LongNamesAndTheRecycleBinAreSkippedWithTheirLogLines) {
    fuente(QStringLiteral("docs/bueno.txt"));
    const QString largo = fuente(QStringLiteral("docs/") + kNombreLargo);
    fuente(QStringLiteral("docs/RECYCLED/papelera.txt"));
    fuente(QStringLiteral("docs/") + QString(128, QLatin1Char('c')) + QStringLiteral("/x.txt"));
    OpcionesCarpeta o;
    // guardarCamino keeps its default here, so the contents of docs land in the root and the one
    // good file becomes /bueno.txt.
    o.recursivo = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    ASSERT_EQ(quema().toStdString(), "");
    EXPECT_EQ(contenidoImagen(disco), QSet<QString>{"/bueno.txt"});
    EXPECT_TRUE(log.contains(QStringLiteral(">>> SALTANDO; NOMBRE DE ARCHIVO MAYOR DE 107 CARACTERES ") +
                             QDir::toNativeSeparators(largo)));
    EXPECT_TRUE(log.contains(QStringLiteral(">>> SKIPING RECYCLE BIN")));
    // A folder whose name is too long takes two log lines: the message, and right after it the
    // name behind five blanks. Finding the first gives the place of the second.
    const qsizetype i = log.indexOf(
        QStringLiteral(">>> NOMBRE DE ARCHIVO NO ES VALIDO(LONGITUD O NOMBRE DE ARCHIVO DEMASIADO LARGO)"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(log.value(i + 1), QStringLiteral("     ") + QString(128, QLatin1Char('c')));
}

TEST_F(Grabacion, AFileThatCannotBeOpenedIsSkipped) {
    // A file without read permission; for root, who reads it all the same, a write-only file of the
    // kernel's.
    const QString cerrado = fuente(QStringLiteral("docs/cerrado.txt"));
    QFile::setPermissions(cerrado, QFileDevice::Permissions());
    QString ilegible;
    for (const QString &candidato : {cerrado, QStringLiteral("/sys/bus/pci/rescan")}) {
        QFile prueba(candidato);
        // Permission is tested by opening the file, since root ignores the mode bits. isFile rules
        // out a path that does not exist, whose failed open would say nothing about permissions.
        if (QFileInfo(candidato).isFile() && !prueba.open(QIODevice::ReadOnly)) {
            ilegible = candidato;
            break;
        }
    }
    if (ilegible.isEmpty())
        GTEST_SKIP() << "no file here that this user cannot read";
    const QString bueno = fuente(QStringLiteral("docs/bueno.txt"));
    ASSERT_TRUE(grabadora->anadeArchivo(QStringLiteral("/"), bueno, false));
    // A skipped file still returns true; only the file count and the log show that it was left
    // out.
    ASSERT_TRUE(grabadora->anadeArchivo(QStringLiteral("/"), ilegible, false));
    EXPECT_EQ(grabadora->numeroArchivos(), 1);
    EXPECT_TRUE(
        log.contains(QStringLiteral(">>> SALTANDO; ARCHIVO EN USO ") + QDir::toNativeSeparators(ilegible)));
}

TEST_F(Grabacion, PathModesPlaceFoldersAndFiles) {
    fuente(QStringLiteral("docs/a.txt"));
    const QString suelto = fuente(QStringLiteral("varios/suelto.txt"));
    OpcionesCarpeta o;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    ASSERT_TRUE(grabadora->anadeArchivo(QStringLiteral("/"), suelto, false));
    // With no path kept, a.txt and suelto.txt lie side by side in the root and the names docs and
    // varios are lost.
    EXPECT_EQ(grabadora->entradas(QStringLiteral("/")).size(), 2); // both in the root

    // Entries pile up across calls, so each mode starts from an empty layout.
    grabadora->limpiaDisposicion();
    o.guardarCamino = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    // A single file keeps just the name of its parent folder, hence /varios/suelto.txt and not its
    // place on the source disk.
    ASSERT_TRUE(grabadora->anadeArchivo(QStringLiteral("/"), suelto, true));
    ASSERT_EQ(grabadora->entradas(QStringLiteral("/docs")).size(), 1);
    ASSERT_EQ(grabadora->entradas(QStringLiteral("/varios")).size(), 1);

    grabadora->limpiaDisposicion();
    // Set on top of guardarCamino, which is still true from the step before.
    o.caminoCompleto = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    // The absolute source path becomes the path inside the layout, so the temporary folder's own
    // location is part of it.
    const QString completa = QFileInfo(rutaFuente(QStringLiteral("docs"))).absoluteFilePath();
    const auto entradas = grabadora->entradas(completa);
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(entradas.first().nombre, QStringLiteral("a.txt"));
    EXPECT_EQ(entradas.first().tamano, 5);
    EXPECT_FALSE(entradas.first().esCarpeta);
}

TEST_F(Grabacion, ArchiveOnlyTakesWhatChangedSinceTheLastGoodBurn) {
    fuente(QStringLiteral("docs/igual.txt"));
    fuente(QStringLiteral("docs/cambia.txt"), "antes");
    OpcionesCarpeta o;
    o.soloArchivar = true;
    o.guardarCamino = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    // Nothing has been recorded yet, so both files count as changed.
    EXPECT_EQ(grabadora->numeroArchivos(), 2);
    ASSERT_EQ(quema().toStdString(), "");
    ASSERT_TRUE(QFileInfo::exists(manifiesto));

    // The new text is longer, 18 bytes against 5, so the file differs in size and not only in its
    // time.
    fuente(QStringLiteral("docs/cambia.txt"), "despues, mas largo");
    // quema ended by ejecting, so the disc has to be loaded again before more is added.
    ASSERT_TRUE(grabadora->carga());
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    const auto entradas = grabadora->entradas(QStringLiteral("/docs"));
    // igual.txt was recorded by the first burn and has not changed, so it is left out although its
    // folder is added again.
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(entradas.first().nombre, QStringLiteral("cambia.txt"));
}

// Only a real burn puts the files on a disc: a test write and an ISO file mark none as archived.
TEST_F(Grabacion, ATestWriteOrAnIsoImageMarksNothingAsArchived) {
    fuente(QStringLiteral("docs/a.txt"));
    OpcionesCarpeta o;
    o.soloArchivar = true;
    AjustesGrabadora prueba;
    prueba.pruebaEscritura = true;
    grabadora->fijaAjustes(prueba);
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    quema();
    EXPECT_FALSE(QFileInfo::exists(manifiesto));

    // Default settings switch the test write off, so the second half shows that an image alone
    // records nothing.
    grabadora->fijaAjustes(AjustesGrabadora{});
    // quema has emptied the layout. The file is still taken because the test write did not record
    // it; otherwise the size checked next would come from an empty layout.
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    ASSERT_GT(grabadora->preparaParaImagen(), 0);
    ASSERT_TRUE(grabadora->construyeIso(carpeta.filePath(QStringLiteral("abc.iso")), false));
    ASSERT_EQ(esperaFin().toStdString(), "");
    EXPECT_FALSE(QFileInfo::exists(manifiesto));
}

TEST_F(Grabacion, AFailedBurnLeavesTheArchiveList) {
    fuente(QStringLiteral("docs/a.txt"));
    OpcionesCarpeta o;
    o.soloArchivar = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    ASSERT_EQ(quema().toStdString(), "");
    const QByteArray antes = carpeta.readFile(QStringLiteral("ajustes/grabacion_archivados.txt"));
    // Guards the last comparison, which would also hold between two empty or absent lists.
    ASSERT_FALSE(antes.isEmpty());

    // A new file burnt onto a medium that takes no byte: the burn fails.
    fuente(QStringLiteral("docs/b.txt"), QByteArray(1024 * 1024, 'b'));
    // On Linux a write to this device fails for lack of space, so the burn can start and then
    // break.
    disco = QStringLiteral("/dev/full");
    abre();
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    // The new writer has read the old list: a.txt is recorded there, so only b.txt is added.
    ASSERT_EQ(grabadora->numeroArchivos(), 1);
    ASSERT_GT(grabadora->preparaParaDisco(), 0);
    // The start succeeds; the failure arrives later, as the text of the end event.
    ASSERT_TRUE(grabadora->quema());
    const QString error = esperaFin();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(carpeta.readFile(QStringLiteral("ajustes/grabacion_archivados.txt")), antes);
}

TEST_F(Grabacion, AnIsoImageIsBuiltAndBurnt) {
    fuente(QStringLiteral("docs/a.txt"), "contenido de a");
    fuente(QStringLiteral("docs/sub/b.txt"));
    OpcionesCarpeta o;
    o.guardarCamino = true;
    o.recursivo = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    const QString iso = carpeta.filePath(QStringLiteral("abc.iso"));
    const std::int64_t sectores = grabadora->preparaParaImagen();
    ASSERT_GT(sectores, 0);
    ASSERT_TRUE(grabadora->construyeIso(iso, false));
    ASSERT_EQ(esperaFin().toStdString(), "");
    // The file must be exactly as long as announced, in sectors of 2048 bytes, with no extra
    // padding at the end.
    EXPECT_EQ(QFileInfo(iso).size(), sectores * 2048);
    const QSet<QString> esperado{"/docs", "/docs/a.txt", "/docs/sub", "/docs/sub/b.txt"};
    EXPECT_EQ(contenidoImagen(iso), esperado);
    EXPECT_EQ(contenidoArchivoImagen(iso, QStringLiteral("/docs/a.txt"), carpeta),
              QStringLiteral("contenido de a"));
    // Reads the label from the image itself; the default volume name is expected, since the
    // settings were not changed.
    const SalidaHerramienta pvd =
        ejecutar(QStringLiteral("xorriso"),
                 {QStringLiteral("-indev"), QStringLiteral("stdio:") + iso, QStringLiteral("-pvd_info")});
    // ISO 9660 names take no blanks: the primary descriptor holds it with '_'.
    EXPECT_TRUE(pvd.salida.contains(QStringLiteral("Volume Id    : DIVIVI_DE_SEGURIDAD")))
        << pvd.salida.toStdString();

    // Burns the finished file as it is, so the disc must show the same tree as the image.
    ASSERT_TRUE(grabadora->quemaIso(iso));
    ASSERT_EQ(esperaFin().toStdString(), "");
    // Lets the disc file go before xorriso opens it.
    grabadora->expulsa();
    EXPECT_EQ(contenidoImagen(disco), esperado);
}

TEST_F(Grabacion, AWrittenSessionIsImportedListedAndExtracted) {
    fuente(QStringLiteral("docs/a.txt"), "primera");
    OpcionesCarpeta o;
    o.guardarCamino = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    ASSERT_EQ(quema().toStdString(), "");

    ASSERT_TRUE(grabadora->carga());
    // No session number is fixed here: with a single session on the disc, -1 takes that one.
    ASSERT_TRUE(grabadora->importaSesion(-1));
    const auto entradas = grabadora->entradas(QStringLiteral("/docs"));
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_TRUE(entradas.first().importada);
    const QString destino = carpeta.filePath(QStringLiteral("a_extraido.txt"));
    // The path is the one in the layout, and the bytes come from the disc and not from the source
    // folder.
    ASSERT_TRUE(grabadora->extraeArchivo(QStringLiteral("/docs/a.txt"), destino));
    EXPECT_EQ(carpeta.readFile(QStringLiteral("a_extraido.txt")), QByteArray("primera"));

    // A second session keeps the imported files and adds the new ones.
    fuente(QStringLiteral("mas/b.txt"), "segunda");
    // The imported entries are still in the layout, so the next burn writes a session that lists
    // them next to the new file.
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("mas")), o));
    ASSERT_EQ(quema().toStdString(), "");
    EXPECT_EQ(contenidoImagen(disco), (QSet<QString>{"/docs", "/docs/a.txt", "/mas", "/mas/b.txt"}));

    ASSERT_TRUE(grabadora->carga());
    const auto info = grabadora->informacionDisco();
    ASSERT_TRUE(info);
    // Each burn has added one track, so the second session is track 2.
    EXPECT_EQ(info->ultimaPista, 2);
    const auto pista2 = grabadora->entradaToc(2);
    ASSERT_TRUE(pista2);
    EXPECT_GT(pista2->direccion, 0);
    EXPECT_GT(grabadora->tamanoVolumenSesion(2), 0);
    // An ISO 9660 volume keeps its descriptors from the 16th sector after its start. Byte 0 is the
    // type and bytes 1 to 5 are the mark CD001, so this shows that direccion is the true start of
    // the session.
    const auto sector = grabadora->leeSector(pista2->direccion + 16);
    ASSERT_TRUE(sector);
    EXPECT_EQ(sector->mid(1, 5), QByteArray("CD001"));

    // The first session alone, copied with a new file into an image file.
    ASSERT_TRUE(grabadora->importaSesion(1));
    // The second session holds two files, so a count of 1 shows that the number picked the first
    // one.
    EXPECT_EQ(grabadora->numeroArchivos(), 1);
    fuente(QStringLiteral("iso/c.txt"), "tercera");
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("iso")), o));
    const QString iso = carpeta.filePath(QStringLiteral("sesion.iso"));
    ASSERT_GT(grabadora->preparaParaImagen(), 0);
    ASSERT_TRUE(grabadora->construyeIso(iso, true));
    ASSERT_EQ(esperaFin().toStdString(), "");
    EXPECT_EQ(contenidoImagen(iso), (QSet<QString>{"/docs", "/docs/a.txt", "/iso", "/iso/c.txt"}));
    // The imported file has its content in the new image too, and not just a name that points back
    // to the disc.
    EXPECT_EQ(contenidoArchivoImagen(iso, QStringLiteral("/docs/a.txt"), carpeta), QStringLiteral("primera"));
}

TEST_F(Grabacion, ASessionThatIsNotOnTheDiscCannotBeImported) {
    QString error;
    // Nothing has been burnt yet, so there is no session to import.
    EXPECT_FALSE(grabadora->importaSesion(0, &error));
    EXPECT_EQ(error, QStringLiteral("No puede importarse la sesión"));
    fuente(QStringLiteral("docs/a.txt"));
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), {}));
    ASSERT_EQ(quema().toStdString(), "");
    ASSERT_TRUE(grabadora->carga());
    EXPECT_FALSE(grabadora->importaSesion(5, &error));
    // Only the start is compared, because this message may go on after the common text.
    EXPECT_TRUE(error.startsWith(QStringLiteral("No puede importarse la sesión")));
    // quema emptied the layout, and the failed import must not leave entries behind in it.
    EXPECT_EQ(grabadora->numeroArchivos(), 0);
}

TEST_F(Grabacion, TheListenerMaySkipEntriesAndTheLayoutLosesWhatIsRemoved) {
    fuentes({"docs/a.txt", "docs/b.txt", "docs/sub/c.txt", "docs/otra/d.txt"});
    // This set replaces the fixture's handlers, so log and fin get nothing from here on. That is
    // fine while the test burns nothing.
    EventosGrabadora e;
    QStringList vistos;
    e.alAnadirArchivo = [&](const QString &archivo, const QString &ruta, bool &saltar) {
        vistos.append(ruta);
        // Keeps a true that the writer may have set already; plain assignment could bring back an
        // entry it wanted to skip.
        saltar = saltar || archivo.endsWith(QLatin1String("b.txt"));
    };
    e.alAnadirCarpeta = [&](const QString &carpeta, bool &saltar) {
        saltar = carpeta.endsWith(QLatin1String("otra"));
    };
    grabadora->fijaEventos(e);
    OpcionesCarpeta o;
    o.guardarCamino = true;
    o.recursivo = true;
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), o));
    // b.txt appears because the listener is asked before the file is skipped. d.txt does not,
    // because its folder was refused and never entered.
    EXPECT_EQ(vistos, (QStringList{"/docs/a.txt", "/docs/b.txt", "/docs/sub/c.txt"}));
    EXPECT_EQ(grabadora->numeroArchivos(), 2);
    EXPECT_EQ(grabadora->numeroCarpetas(), 2);
    // Two files of 5 bytes each, a.txt and c.txt; folders add nothing to the size.
    EXPECT_EQ(grabadora->tamanoDisposicion(), 10);

    EXPECT_FALSE(grabadora->eliminaCarpeta(QStringLiteral("/docs/a.txt"))); // a file, not a folder
    EXPECT_TRUE(grabadora->eliminaArchivo(QStringLiteral("/docs/a.txt")));
    EXPECT_TRUE(grabadora->eliminaCarpeta(QStringLiteral("/docs/sub")));
    // Removing /docs/sub takes c.txt with it, while /docs stays as a folder although it is now
    // empty.
    EXPECT_EQ(grabadora->numeroArchivos(), 0);
    EXPECT_EQ(grabadora->numeroCarpetas(), 1);
}

TEST_F(Grabacion, AQuickEraseEmptiesTheDisc) {
    fuente(QStringLiteral("docs/a.txt"));
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), {}));
    ASSERT_EQ(quema().toStdString(), "");
    ASSERT_TRUE(grabadora->carga());
    const auto antes = grabadora->informacionDisco();
    ASSERT_TRUE(antes);
    EXPECT_TRUE(antes->borrable);
    EXPECT_EQ(antes->ultimaPista, 1);

    // Local, and captured by reference in the handler, so the erase must be over before the test
    // returns.
    std::promise<bool> borrado;
    EventosGrabadora e;
    // The flag means that there was an error, so false is the good outcome checked below.
    e.alTerminarBorrado = [&](bool conError) { borrado.set_value(conError); };
    grabadora->fijaEventos(e);
    ASSERT_TRUE(grabadora->borradoRapido());
    auto futuro = borrado.get_future();
    ASSERT_EQ(futuro.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    EXPECT_FALSE(futuro.get());
    grabadora->esperaFin();
    EXPECT_EQ(grabadora->progreso().porcentajeBorrado, 100);
    const auto despues = grabadora->informacionDisco();
    ASSERT_TRUE(despues);
    // The last track goes from 1 to 0: the disc can still be queried, but holds no session.
    EXPECT_EQ(despues->ultimaPista, 0);
}

TEST_F(Grabacion, ABootImageMakesTheDiscBootable) {
    fuente(QStringLiteral("docs/a.txt"));
    // Starts from the current settings so that the boot image is the only difference.
    AjustesGrabadora a = grabadora->ajustes();
    // 1474560 bytes are 2880 sectors of 512, the size of a 1.44 MB floppy. The report expected
    // below names that kind of emulation, fd1.4, so another size would not match.
    a.imagenArranque = fuente(QStringLiteral("arranque/disco.img"), QByteArray(1474560, '\0'));
    grabadora->fijaAjustes(a);
    ASSERT_TRUE(grabadora->anadeCarpeta(QStringLiteral("/"), rutaFuente(QStringLiteral("docs")), {}));
    const QString iso = carpeta.filePath(QStringLiteral("arranque.iso"));
    ASSERT_GT(grabadora->preparaParaImagen(), 0);
    ASSERT_TRUE(grabadora->construyeIso(iso, false));
    ASSERT_EQ(esperaFin().toStdString(), "");
    const SalidaHerramienta r =
        ejecutar(QStringLiteral("xorriso"), {QStringLiteral("-indev"), QStringLiteral("stdio:") + iso,
                                             QStringLiteral("-report_el_torito"), QStringLiteral("plain")});
    // The boot image lies in the root of the volume under its own file name, without its source
    // folder arranque.
    EXPECT_TRUE(r.salida.contains(QStringLiteral("/disco.img"))) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("fd1.4"))) << r.salida.toStdString();
}

TEST_F(Grabacion, DriveCommandsOnAPseudoDrive) {
    EXPECT_EQ(grabadora->nombreUnidad(), QStringLiteral("stdio:") + disco);
    // A file used as a drive has no letter.
    EXPECT_EQ(grabadora->letraUnidad(), QString());
    EXPECT_TRUE(grabadora->unidadPreparada(5000));
    EXPECT_TRUE(grabadora->sincronizaCache(300000));
    EXPECT_TRUE(grabadora->permiteRetirarMedio());
    EXPECT_TRUE(grabadora->expulsa());
    EXPECT_TRUE(grabadora->carga());
    // Only names given by unidades can be chosen; a well-formed stdio: path is not enough.
    EXPECT_FALSE(grabadora->seleccionaUnidad(QStringLiteral("stdio:/no/listada.img")));

    // Neither entry is usable, as one is not a stdio: path and the other names no file. Access
    // still starts, and the calls that need a drive answer false or empty instead of failing hard.
    GrabadoraLibburn sinUnidades(manifiesto, {QStringLiteral("/dev/sr0"), QStringLiteral("stdio:")}, false);
    ASSERT_TRUE(sinUnidades.iniciaAcceso());
    EXPECT_TRUE(sinUnidades.unidades().isEmpty());
    EXPECT_FALSE(sinUnidades.unidadPreparada(5000));
    EXPECT_FALSE(sinUnidades.informacionDisco());
    EXPECT_FALSE(sinUnidades.quema());
}
