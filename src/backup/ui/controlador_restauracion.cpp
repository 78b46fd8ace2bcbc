/*
 * Opens a backup archive and extracts files from it. Choosing an archive stores its path in the
 * window's zip settings and lists its entries; starting a restore checks that path and list, asks
 * for options and gives a request to a worker thread. A failed opening empties the path, so a
 * later start has nothing to extract. The worker reports through calls carried to this object's
 * thread, and the final one frees the window and emits the count.
 */
#include "backup/ui/controlador_restauracion.h"

#include "backup/instantanea.h"
#include "backup/lector_zip.h"
#include "backup/lista_descargas.h"
#include "backup/medio_extraible.h"
#include "backup/restauracion.h"
#include "backup/rutas_copia.h"
#include "backup/volumenes_zip.h"
#include "backup/ui/confirmacion.h"
#include "backup/ui/espera_hilo.h"
#include "backup/ui/extractdlg.h"
#include "backup/ui/lista_zip.h"
#include "backup/ui/paginas_restaurar.h"
#include "core/message_service.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QThread>

namespace {

// Both tables are indexed by the restore medium, so their order must follow the enum. The strings
// are widget object names, and renaming a widget in the window makes its lookup return null.
const char *const kListas[] = {"FilesList", "fileslist1", "fileslist7"};
const char *const kDestinos[] = {"destinordisco", "destinorftp", "restauraren"};

// The sub-page's own widgets go above its destination and archive list.
void instalaArriba(Tdlgbackup &ventana, const char *pagina, QWidget *widget) {
    // When the sub-page is missing or has no form layout, the widget stays without a parent and is
    // not placed.
    auto *sub = ventana.findChild<QWidget *>(QString::fromLatin1(pagina));
    auto *formulario = sub ? qobject_cast<QFormLayout *>(sub->layout()) : nullptr;
    if (!formulario)
        return;
    widget->setParent(sub);
    formulario->insertRow(0, widget);
}

} // namespace

ControladorRestauracion::ControladorRestauracion(Tdlgbackup &ventana, const QString &carpetaMedio)
    : QObject(&ventana), m_ventana(ventana), m_carpetaMedio(carpetaMedio) {
    muestraDialogo = [](TExtractDlg &dialogo) { return dialogo.exec() == QDialog::Accepted; };
    // Created without a parent; placing them below gives each to its sub-page, which then owns it.
    m_paginaDisco = new PaginaRestaurarDisco(carpetaMedio);
    m_paginaOtroMedio = new PaginaRestaurarOtroMedio(ventana.carpetas().trabajo);
    instalaArriba(ventana, "pr1", m_paginaDisco);
    instalaArriba(ventana, "pr4", m_paginaOtroMedio);
    connect(m_paginaDisco, &PaginaRestaurarDisco::archivoElegido, this, &ControladorRestauracion::abre);
    connect(m_paginaOtroMedio, &PaginaRestaurarOtroMedio::archivoElegido, this, &ControladorRestauracion::abre);
    connect(&ventana, &Tdlgbackup::empezarRestaurar, this, &ControladorRestauracion::brestaurarClick);
    connect(&ventana, &Tdlgbackup::parar, this, [this] { m_cancelar = true; });
    // A backup just written in the folder the page shows is listed at once.
    connect(&ventana, &Tdlgbackup::ocupada, this, [this](bool ocupada) {
        if (!ocupada)
            m_paginaOtroMedio->refresca();
    });
}

ControladorRestauracion::~ControladorRestauracion() {
    // The worker still uses this object, so it must finish first. The wait keeps events flowing
    // because an overwrite or volume question blocks the worker until this thread answers.
    if (enCurso()) {
        m_cancelar = true;
        espera();
    }
    delete m_hilo;
}

QString ControladorRestauracion::textoUltimoDisco() {
    return QStringLiteral("Introduzca ultimo disco. Pulse SI o Yes para continuar o No para cancelar");
}

bool ControladorRestauracion::enCurso() const { return m_enCurso; }

void ControladorRestauracion::espera() { esperaHilo(m_hilo); }

void ControladorRestauracion::abre(const QString &archivo) {
    // OpenArchive takes its path from the settings, so it has to be stored first.
    m_ventana.opcionesZip().archivo = archivo;
    OpenArchive();
}

bool ControladorRestauracion::OpenArchive() {
    // A reference: clearing it below empties the window's own setting, which is what tells
    // brestaurarClick that no archive is open.
    QString &archivo = m_ventana.opcionesZip().archivo;
    if (archivo.isEmpty() || archivo.endsWith(QLatin1Char('?')))
        return false;
    // Each Yes checks the set again, so the loop lasts until the final volume is found or the user
    // declines.
    while (archivoIncompleto(archivo)) {
        if (!pregunta(textoUltimoDisco(), QStringLiteral("Confirmación"))) {
            archivo.clear();
            return false;
        }
    }
    const ContenidoZip contenido = leerContenidoZip(archivo);
    if (!contenido.ok) {
        mensajeError(contenido.error);
        archivo.clear();
        return false;
    }
    // A last volume inside the removable medium's folder means a spanned set, and one elsewhere
    // means fixed blocks. For other archives the mode is left as it was.
    if (esUltimoVolumen(archivo))
        m_ventana.opcionesZip().multiModo = dentroDe(archivo, m_carpetaMedio) ? ZipOptions::MultiModo::Span : ZipOptions::MultiModo::Bloques;
    m_ventana.muestraArchivo(contenido.entradas);
    return true;
}

ListaZip *ControladorRestauracion::lista(Tdlgbackup::MedioRestaurar medio) const {
    return m_ventana.findChild<ListaZip *>(QString::fromLatin1(kListas[medio]));
}

// A missing field gives an empty destination.
QString ControladorRestauracion::destino(Tdlgbackup::MedioRestaurar medio) const {
    const auto *campo = m_ventana.findChild<QLineEdit *>(QString::fromLatin1(kDestinos[medio]));
    return campo ? campo->text() : QString();
}

// The FTP page has no password of its own, so the empty result leaves the stored one as the
// dialog's proposal.
QString ControladorRestauracion::contrasena(Tdlgbackup::MedioRestaurar medio) const {
    switch (medio) {
    case Tdlgbackup::RestaurarDisquete: return m_paginaDisco->contrasena();
    case Tdlgbackup::RestaurarOtroMedio: return m_paginaOtroMedio->contrasena();
    case Tdlgbackup::RestaurarFtp: break;
    }
    return {};
}

// Selecting rows 2 and then 0 gives {0, 2}: the order is that of the list, not of the clicks. The
// rows must stay in archive order for these positions to name the right entries.
QList<int> ControladorRestauracion::MarkSelectedEntries(const ListaZip &lista) const {
    QList<int> marcadas;
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        if (lista.topLevelItem(i)->isSelected())
            marcadas << i;
    return marcadas;
}

void ControladorRestauracion::brestaurarClick(Tdlgbackup::MedioRestaurar medio) {
    if (enCurso())
        return;
    // FTP has no archive chosen by hand, so the latest download is opened now. If that fails the
    // path is empty and the check below ends the restore.
    if (medio == Tdlgbackup::RestaurarFtp) {
        const QString descargado = lista_descargas::ultimoArchivo(m_ventana.carpetas().trabajo);
        if (descargado.isEmpty()) {
            m_ventana.ClearProgress();
            return;
        }
        abre(descargado);
    }
    ListaZip *entradas = lista(medio);
    // Both conditions are needed: the list may still show rows after a failed opening has cleared
    // the path.
    const bool hayEntradas = !m_ventana.opcionesZip().archivo.isEmpty() && entradas && entradas->topLevelItemCount() > 0;
    if (!hayEntradas) {
        QApplication::beep();
        termina(0, false);
        return;
    }
    TExtractDlg dialogo(&m_ventana);
    // Worked on as a copy, so a cancelled dialog does not leave the page's password in the kept
    // settings.
    OpcionesExtraccion propuestas = m_opciones;
    // The password typed on the page is the one the archive was opened for.
    if (const QString clave = contrasena(medio); !clave.isEmpty())
        propuestas.contrasena = clave;
    dialogo.LoadExtractOptions(propuestas, !entradas->selectedItems().isEmpty(), destino(medio));
    if (!muestraDialogo(dialogo)) {
        termina(0, true);
        return;
    }
    // The choices are kept for the next restore, but the marked positions go only into the copy,
    // since they mean nothing for another archive.
    dialogo.StoreExtractOptions(m_opciones);
    OpcionesExtraccion elegidas = m_opciones;
    if (elegidas.cuales == OpcionesExtraccion::Cuales::Marcadas)
        elegidas.marcadas = MarkSelectedEntries(*entradas);
    lanza(elegidas);
}

void ControladorRestauracion::hzipStartUnZipInfo(int archivos, qint64 bytes, const QString &destino) {
    m_ventana.anadeLineaRestaurar(QStringLiteral(" "));
    m_ventana.anadeLineaRestaurar(QStringLiteral("Numero de archivos a descomprimir: %1").arg(archivos));
    m_ventana.anadeLineaRestaurar(QStringLiteral("Total bytes a procesar: %1").arg(bytes));
    m_ventana.anadeLineaRestaurar(QStringLiteral("Descomprimir archivos en: ") + destino);
}

void ControladorRestauracion::hzipStartUnZip(const QString &ruta, const QString &metodo) {
    m_ventana.anadeLineaRestaurar(QStringLiteral("Descomprimiendo ") + ruta + QStringLiteral(". Method -> ") + metodo);
    // Separators are normalised before the name is cut out: on Windows "datos\clientes.dbf" shows
    // as "clientes.dbf".
    m_ventana.muestraArchivoActual(QFileInfo(QDir::fromNativeSeparators(ruta)).fileName());
}

// Everything the worker needs is copied into the request here, on the window's thread, so it reads
// no widget later.
void ControladorRestauracion::lanza(const OpcionesExtraccion &opciones) {
    PeticionRestauracion peticion;
    peticion.archivo = m_ventana.opcionesZip().archivo;
    peticion.opciones = opciones;
    peticion.raizDatos = m_ventana.carpetas().raiz;
    peticion.aliases = InstantaneaCopia::aliasesDeLaSesion();

    // Each callback is carried to the window's thread; the overwrite question waits for the answer.
    auto enVentana = [this](auto &&f) { QMetaObject::invokeMethod(this, std::forward<decltype(f)>(f), Qt::QueuedConnection); };
    AvisosRestauracion a;
    a.extraccion.cancelar = &m_cancelar;
    a.extraccion.inicio = [=](int n, qint64 bytes, const QString &d) { enVentana([=] { hzipStartUnZipInfo(n, bytes, d); }); };
    a.extraccion.archivo = [=](const QString &ruta, const QString &metodo) { enVentana([=] { hzipStartUnZip(ruta, metodo); }); };
    a.extraccion.progreso = [=](int archivo, int total) {
        enVentana([=] {
            m_ventana.hzipFilePercentDone(archivo);
            m_ventana.hzipTotalPercentDone(total);
        });
    };
    a.extraccion.preguntarSobreescribir = [this](const QString &ruta) {
        bool si = false;
        // The worker is held until the user answers, which keeps the captured locals alive. It
        // must not be called from the window's thread, where it would wait for itself.
        QMetaObject::invokeMethod(
            this, [&] { si = pregunta(QStringLiteral("El archivo %1 ya existe. ¿Sobreescribirlo?").arg(ruta), QStringLiteral("Confirmación")); },
            Qt::BlockingQueuedConnection);
        return si;
    };
    // A volume of a spanned set on another medium: the backup's next-disk prompt.
    a.extraccion.pedirVolumen = [this](int numero, const QString &conjunto) {
        bool si = false;
        QMetaObject::invokeMethod(
            this, [&] { si = confirmaAceptar(textoSiguienteDisco(numero, conjunto)); },
            Qt::BlockingQueuedConnection);
        return si;
    };
    a.linea = [=](const QString &l) { enVentana([=] { m_ventana.anadeLineaRestaurar(l); }); };

    // Reset before the thread exists, so a stop pressed during an earlier run or while idle does
    // not cancel this one.
    m_cancelar = false;
    m_enCurso = true;
    m_ventana.trabajoEnCurso(true);
    // The last run's thread may still be ending after its result reached the window.
    if (m_hilo)
        m_hilo->wait();
    delete m_hilo;
    m_hilo = QThread::create([this, peticion, a] {
        const ResultadoRestauracion r = restaurarCopia(peticion, a);
        // Posted after the worker's progress calls to the same object, so the page is reset once
        // they have been handled.
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                m_enCurso = false;
                m_ventana.trabajoEnCurso(false);
                if (r.enUso)
                    mensajeAviso(r.error);
                // Rejected entries come first, then repeated ones, then one closing reason; an
                // error takes the place of the cancellation text.
                QStringList lineas;
                for (const QString &rechazada : r.rechazadas)
                    lineas << textoEntradaRechazada(rechazada);
                for (const QString &repetida : r.repetidas)
                    lineas << textoEntradaRepetida(repetida);
                if (!r.error.isEmpty())
                    lineas << r.error;
                else if (r.cancelado)
                    lineas << textoProcesoCancelado.trimmed();
                // The page is reset; what the restore came to stays in the log.
                m_ventana.ClearProgress();
                // A restore that did not succeed counts as 0 files, whatever number the result
                // holds.
                termina(r.ok ? r.archivos : 0, true, lineas);
            },
            Qt::QueuedConnection);
    });
    m_hilo->start();
}

// With 12 files the log ends in "12 archivos descomprimidos"; with 0 it says none were extracted,
// or adds no count text when there was no archive to work on. The signal goes out in all three
// cases, after the log is written.
void ControladorRestauracion::termina(int archivos, bool hayEntradas, const QStringList &lineas) {
    m_ventana.hzipFilePercentDone(0);
    m_ventana.hzipTotalPercentDone(0);
    m_ventana.muestraArchivoActual({});
    QApplication::beep();
    for (const QString &linea : lineas)
        m_ventana.anadeLineaRestaurar(linea);
    if (archivos > 0)
        m_ventana.anadeLineaRestaurar(QStringLiteral("%1 archivos descomprimidos").arg(archivos));
    else if (hayEntradas)
        m_ventana.anadeLineaRestaurar(QStringLiteral("No se descomprimieron archivos algunos"));
    emit terminado(archivos);
}
