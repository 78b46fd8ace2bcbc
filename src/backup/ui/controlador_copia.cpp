/*
 * Turns a press of the start button into one backup run. The page's fields are first copied into
 * plain values on the window's thread, then a closure built from them makes the archive on a
 * worker thread and passes it to a delivery step chosen by medium. What the worker has to show
 * travels back as calls queued on the window. The final queued call clears the busy state and
 * emits the end signal. Cancel flags are shared with the worker and reset at each start, so a stop
 * belongs to the run under way.
 */
#include "backup/ui/controlador_copia.h"

#include "backup/instantanea.h"
#include "backup/seleccion_copia.h"
#include "backup/ui/compressdlg.h"
#include "backup/ui/confirmacion.h"
#include "backup/ui/lista_zip.h"
#include "backup/ui/espera_hilo.h"
#include "core/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>

#include <memory>

namespace {

const QString textoNadaComprimido = QStringLiteral("No hay archivos a comprimir");

} // namespace

ControladorCopia::ControladorCopia(Tdlgbackup &ventana, MedioExtraible medio)
    : QObject(&ventana), m_ventana(ventana), m_medio(std::move(medio)) {
    RunCompressDialog = [this](Tdlgbackup::Medio m, const QString &origen) { return dialogoCompresion(m, origen); };
    connect(&ventana, &Tdlgbackup::empezarCopia, this, &ControladorCopia::copiarClick);
    // The handler cannot tell which stage the run is at, so it raises the compression flag and
    // stops both transfers. It does not wait for the thread to end.
    connect(&ventana, &Tdlgbackup::parar, this, [this] {
        m_cancelar = true;
        m_envio.parar();
        m_subida.parar();
    });
}

ControladorCopia::~ControladorCopia() {
    // The worker's closures use this object and the window, so a run must end before the members
    // go. Waiting has to process events: a worker blocked on a question would never finish under a
    // plain wait.
    if (enCurso()) {
        m_cancelar = true;
        m_envio.parar();
        m_subida.parar();
        espera();
    }
    delete m_hilo;
}

// Until the run's last step on the window's thread is done, not only its thread.
bool ControladorCopia::enCurso() const { return m_enCurso; }

void ControladorCopia::espera() { esperaHilo(m_hilo); }

// Reads widgets, so it belongs on the window's thread; the worker then uses the returned values
// and not the page.
TrabajoCopia ControladorCopia::trabajo(Tdlgbackup::Medio medio) const {
    const PaginaCopia &pagina = m_ventana.pagina(medio);
    TrabajoCopia t;
    t.origen = pagina.origen->text();
    t.clave = pagina.clave->text();
    t.comentario = pagina.comentario->text();
    t.trabajo = m_ventana.carpetas().trabajo;
    t.nombre = m_ventana.nombreSesion();
    t.aliases = InstantaneaCopia::aliasesDeLaSesion();
    return t;
}

// The worker's callbacks, each carried to the window's thread: progress and log lines without
// waiting, messages and questions waiting for the user's answer.
AvisosRuta ControladorCopia::avisos() {
    // The callbacks outlive this function, so they capture the pointer by value.
    Tdlgbackup *v = &m_ventana;
    auto enVentana = [v](auto &&f) { QMetaObject::invokeMethod(v, std::forward<decltype(f)>(f), Qt::QueuedConnection); };
    AvisosRuta a;
    a.compresion.cancelar = &m_cancelar;
    a.compresion.linea = [=](const QString &l) { enVentana([v, l] { v->AddLogLine(l); }); };
    a.compresion.archivoActual = [=](const QString &n) { enVentana([v, n] { v->muestraArchivoActual(n); }); };
    a.compresion.progreso = [=](int archivo, int total) {
        enVentana([v, archivo, total] {
            v->hzipFilePercentDone(archivo);
            v->hzipTotalPercentDone(total);
        });
    };
    // The transfer reports far more often than the gauge can show: only a new per-mille is sent.
    a.transferencia = [=, ultimo = std::make_shared<std::atomic<int>>(-1)](qint64 hechos, qint64 total) {
        // With 2048 bytes in total, 512 done gives 250; 513 also gives 250 and is dropped. An
        // unknown or zero total counts as 0 instead of dividing by it. The stored value starts at
        // -1, so the first report goes through, and the copies of the callback share it.
        const int milesima = total > 0 ? int(hechos * 1000 / total) : 0;
        if (ultimo->exchange(milesima) != milesima)
            enVentana([v, hechos, total] { v->muestraTransferencia(hechos, total); });
    };
    a.estado = [=](const QString &t) { enVentana([v, t] { v->muestraEstado(t); }); };
    a.mensaje = [v](const QString &t) {
        // The worker sleeps here until the box is closed. Calling this from the window's own
        // thread would deadlock.
        QMetaObject::invokeMethod(v, [t] { mensajeInformacion(t); }, Qt::BlockingQueuedConnection);
    };
    a.confirmar = [v](const QString &t) {
        bool si = false;
        // Capturing the local by reference works because the blocking call does not return until
        // the answer is written.
        QMetaObject::invokeMethod(
            v,
            [t, &si] { si = confirmaAceptar(t); }, Qt::BlockingQueuedConnection);
        return si;
    };
    // "Mover archivos": asked once more before the files archived leave their folder.
    a.compresion.confirmarBorrado = [confirmar = a.confirmar](int archivos) {
        return confirmar(QStringLiteral("Se han comprimido %1 archivos. ¿Desea borrarlos de su carpeta?").arg(archivos));
    };
    return a;
}

// Call it on the window's thread with no run under way. The route runs on the worker, and its
// result is what terminado carries.
void ControladorCopia::lanza(std::function<bool(const AvisosRuta &)> ruta, bool limpiarAlFinal) {
    m_cancelar = false;
    m_envio.rearma();
    m_subida.rearma();
    m_enCurso = true;
    // Emptied so that a run without a floppy listing does not show the set of an earlier one.
    m_listadoDisquete.clear();
    m_ventana.trabajoEnCurso(true);
    // The last run's thread may still be ending after its result reached the window.
    if (m_hilo)
        m_hilo->wait();
    delete m_hilo;
    m_hilo = QThread::create([this, ruta = std::move(ruta), limpiarAlFinal, a = avisos()] {
        const bool ok = ruta(a);
        // Queued on the same receiver as the progress calls, so it runs after those already
        // posted. Clearing m_enCurso here keeps that plain bool on the window's thread, and the
        // listing the worker stored is read only after this call was posted.
        QMetaObject::invokeMethod(
            &m_ventana,
            [this, ok, limpiarAlFinal] {
                m_enCurso = false;
                m_ventana.trabajoEnCurso(false);
                m_ventana.muestraArchivoActual({});
                if (limpiarAlFinal)
                    m_ventana.ClearProgress();
                if (!m_listadoDisquete.isEmpty())
                    m_ventana.pagina(Tdlgbackup::Disquete).lista->muestra(m_listadoDisquete);
                // Emitted last, with enCurso() already false, so a receiver finds the controller
                // ready for another run.
                emit terminado(ok);
            },
            Qt::QueuedConnection);
    });
    m_hilo->start();
}

std::optional<ControladorCopia::Seleccion> ControladorCopia::dialogoCompresion(Tdlgbackup::Medio medio, const QString &origen) {
    // For mail, a work folder "C:/trabajo" and a session name "copia.zip" propose
    // "C:/trabajo/copia.zip". The media without a branch here get an empty proposal.
    QString propuesta;
    if (medio == Tdlgbackup::Disquete)
        propuesta = m_ventana.pagina(medio).archivo->text();
    else if (medio == Tdlgbackup::Email)
        propuesta = QDir(m_ventana.carpetas().trabajo).filePath(m_ventana.nombreSesion());
    const QString archivo = eligeArchivoZipConDialogo(&m_ventana, propuesta);
    if (archivo.isEmpty())
        return std::nullopt;
    Seleccion s{archivo, std::nullopt};
    // A copy, so cancelling the dialog leaves the window's settings as they were.
    ZipOptions opciones = m_ventana.opcionesZip();
    opciones.archivo = archivo;
    TCompressDlg dialogo(opciones, origen, &m_ventana);
    if (dialogo.exec() == QDialog::Accepted)
        s.formulario = dialogo.formulario();
    return s;
}

void ControladorCopia::copiarClick(Tdlgbackup::Medio medio) {
    if (medio == Tdlgbackup::Cdrw)
        return;
    // A second start is ignored while a run is going; the mail page also beeps and logs a line.
    if (enCurso()) {
        if (medio == Tdlgbackup::Email) {
            QApplication::beep();
            m_ventana.AddLogLine(QStringLiteral("Error al conectar"));
        }
        return;
    }
    const TrabajoCopia t = trabajo(medio);
    const QString destino = m_ventana.carpetaDestino();
    if (medio == Tdlgbackup::OtroMedio && destino.trimmed().isEmpty()) {
        mensajeInformacion(textoSinDestino);
        return;
    }
    const AjustesCopia ajustes = m_ventana.ajustesPaginas();
    // These values are matched to the struct's fields by position, so changing the field order
    // there means changing it here too.
    DatosEnvioSmtp correo{ajustes.host, ajustes.puerto, ajustes.de, ajustes.para, ajustes.asunto,
                          ajustes.usuario, ajustes.clave, ajustes.autentificacion, {}, ajustes.sinTls};
    DatosSubidaFtp ftp{ajustes.hostFtp, ajustes.puertoFtp, ajustes.usuarioFtp, ajustes.claveFtp, ajustes.directorioFtp, {}, {},
                       ajustes.sinTlsFtp};
    const QString envios = m_ventana.carpetas().envios;

    // The archive's delivery, once it is written.
    auto entrega = [this, medio, correo, ftp, envios, destino](const QString &archivo, bool borrarAlTerminar,
                                                               const AvisosRuta &a) -> bool {
        // Runs on the worker, hence the queued call for the gauges. Only the mail case uses
        // borrarAlTerminar. The floppy archive needs no further transfer, so its case just gives
        // the closing message.
        switch (medio) {
        case Tdlgbackup::Email:
            QMetaObject::invokeMethod(&m_ventana, [this] { m_ventana.ClearProgress(); }, Qt::QueuedConnection);
            return enviarPorCorreo(archivo, correo, envios, m_envio, a, borrarAlTerminar).ok;
        case Tdlgbackup::Ftp:
            return subirPorFtp(archivo, ftp, m_subida, a).ok;
        case Tdlgbackup::OtroMedio:
            return copiarAOtroMedio(archivo, destino, a).ok;
        default:
            a.avisa(textoFinDisquete);
            return true;
        }
    };

    // Without a file selection the job is the session's own data. The floppy has its own route
    // that writes straight to the medium; the others prepare one archive and then deliver it.
    if (!m_ventana.pagina(medio).seleccion->isChecked()) {
        if (medio == Tdlgbackup::Disquete) {
            // The format choice goes into a copy, so it holds for this run and m_medio stays
            // unchanged.
            MedioExtraible extraible = m_medio;
            extraible.formatear = m_ventana.formatearDisquete();
            lanza([this, t, extraible](const AvisosRuta &a) {
                const ResultadoMedio r = copiarAMedioExtraible(t, extraible, a);
                m_listadoDisquete = r.entradas;
                if (!r.resultadoFormato.isEmpty())
                    QMetaObject::invokeMethod(&m_ventana, [this, texto = r.resultadoFormato] { m_ventana.muestraResultadoFormato(texto); },
                                              Qt::QueuedConnection);
                return r.ok;
            }, true);
            return;
        }
        lanza([t, entrega](const AvisosRuta &a) {
            // A failed preparation short-circuits the expression, so nothing is delivered.
            const ResultadoRuta hecho = preparar(t, a);
            return hecho.ok && entrega(hecho.archivo, true, a);
        }, medio == Tdlgbackup::OtroMedio);
        return;
    }

    const std::optional<Seleccion> seleccion = RunCompressDialog(medio, t.origen);
    if (!seleccion) {
        if (medio != Tdlgbackup::Disquete)
            mensajeInformacion(textoProcesoCancelado);
        return;
    }
    if (medio != Tdlgbackup::Disquete)
        m_ventana.cambiaNombreSesion(QFileInfo(seleccion->archivo).fileName());
    // A block size that is not a number is refused before anything is written.
    const std::optional<QString> rechazo =
        seleccion->formulario ? seleccion->formulario->guardaEn(m_ventana.opcionesZip()) : std::nullopt;
    // Both a cancelled options dialog and a refused value end here without starting the worker;
    // only the refusal has a message to show.
    if (!seleccion->formulario || rechazo) {
        if (rechazo)
            mensajeAviso(*rechazo);
        m_ventana.anadeLineaCopia(textoNadaComprimido);
        return;
    }
    // Copied after guardaEn, so it carries the accepted choices, and the worker has its own set
    // whatever the window changes later.
    ZipOptions opciones = m_ventana.opcionesZip();
    opciones.archivo = seleccion->archivo;
    const bool pitido = opciones.multiModo == ZipOptions::MultiModo::Span && opciones.zipInfoPrimerDisco;
    // The archive the user chose is sent from where it is; it leaves only a copy made in the work folder.
    const bool borrar = QFileInfo(seleccion->archivo).absolutePath() == QFileInfo(t.trabajo).absoluteFilePath();
    lanza([this, opciones, t, entrega, borrar, medio, pitido](const AvisosRuta &a) {
        const ResultadoMedio hecho = comprimirSeleccionEnVolumenes(opciones, t.aliases, m_medio, t.trabajo, a);
        a.anota(hecho.ok ? QStringLiteral("%1 archivos comprimidos").arg(hecho.archivos) : textoNadaComprimido);
        if (!hecho.ok)
            return false;
        if (pitido)
            QMetaObject::invokeMethod(&m_ventana, [] { QApplication::beep(); }, Qt::QueuedConnection);
        // The floppy set is already on its medium, so delivery is called once for the whole set.
        // For other media the volumes go one at a time, and the first failure ends the run with
        // the rest unsent.
        if (medio == Tdlgbackup::Disquete) {
            m_listadoDisquete = hecho.entradas;
            return entrega(hecho.archivo, borrar, a);
        }
        // Each volume of a set goes the way a single archive goes.
        for (const QString &volumen : hecho.volumenes)
            if (!entrega(volumen, borrar, a))
                return false;
        return true;
    }, medio == Tdlgbackup::OtroMedio || medio == Tdlgbackup::Disquete);
}
