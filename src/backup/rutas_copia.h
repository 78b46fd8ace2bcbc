#pragma once

#include "backup/compresion_copia.h"
#include "backup/envio_smtp.h"
#include "backup/subida_ftp.h"
#include "backup/zip_options.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The routes of "Empezar" with no window: build the archive of a medium's page and deliver it to a
// removable medium, an e-mail recipient, an FTP server or another folder. Meant to run on a worker
// thread: every callback is called on it, and the window marshals them to its own thread.
struct AvisosRuta {
    AvisosCompresion compresion;                          // log lines, current file, gauges, cancel
    std::function<void(const QString& texto)> mensaje;    // a message box
    std::function<bool(const QString& texto)> confirmar;  // OK / Cancel; true goes on
    std::function<void(qint64 hechos, qint64 total)> transferencia;
    std::function<void(const QString& texto)> estado;     // the status line over the gauges

    void anota(const QString& linea) const;
    void avisa(const QString& texto) const;
    bool pregunta(const QString& texto) const;
};

// What a medium's page gives the standard route.
struct TrabajoCopia {
    QString origen;      // "Carpeta a copiar"
    QString clave;       // "Contraseña"; none when empty
    QString comentario;  // "Comentario"; none when empty
    QString trabajo;     // the work folder "zip"
    QString nombre;      // the session archive name
    QList<QStringList> aliases;  // engine aliases: a course kept on a server is backed up too

    QString archivo() const;  // work folder + session archive name
};

struct ResultadoRuta {
    bool ok = false;
    bool cancelado = false;
    QString archivo;  // the archive written or delivered
    int archivos = 0; // files archived
    QString error;
};

// The whole source folder with its sub-folders and stored paths, with the page's password and
// comment, into `destino`: recursion on and one plain archive, whatever an earlier route chose.
PeticionCompresion peticionEstandar(const TrabajoCopia& trabajo, const QString& destino);

// The standard archive of the e-mail, FTP and other-medium routes: the whole source folder with its
// sub-folders, stored paths, into the work folder under the session name (an older archive of that
// name is replaced). A folder with nothing to send gives "No hay información para enviar".
ResultadoRuta preparar(const TrabajoCopia& trabajo, const AvisosRuta& avisos);

// The files, folders and archive settings chosen in the zip options dialog, into the path chosen.
PeticionCompresion peticionSeleccion(const ZipOptions& opciones, const QList<QStringList>& aliases);

// The archive of the file-selection route, written at the path the user chose in the dialog.
ResultadoRuta comprimirSeleccion(const ZipOptions& opciones, const QList<QStringList>& aliases, const AvisosRuta& avisos);

// E-mail: the archive is copied into `envios` (replacing a copy of that name) and sent; once the
// server has taken the message and the session is closed the archive leaves the work folder.
// A send still under way on `envio` refuses a second one ("Error al conectar").
ResultadoRuta enviarPorCorreo(const QString& archivo, DatosEnvioSmtp datos, const QString& envios, EnvioSmtp& envio,
                              const AvisosRuta& avisos, bool borrarAlTerminar = true);

// FTP: the archive is uploaded under its own name; the outcome line stays in the log.
ResultadoRuta subirPorFtp(const QString& archivo, DatosSubidaFtp datos, SubidaFtp& subida, const AvisosRuta& avisos);

// Other medium: the archive is copied into `destino`; a file of that name there is replaced only when
// the user says so, and only once the new copy is whole. " Proceso finalizado " after a good copy.
ResultadoRuta copiarAOtroMedio(const QString& archivo, const QString& destino, const AvisosRuta& avisos);

extern const QString textoSinInformacion;       // "No hay información para enviar"
extern const QString textoSinDestino;           // " Seleccione carpeta y/o unidad destino "
extern const QString textoProcesoFinalizado;    // " Proceso finalizado "
extern const QString textoProcesoCancelado;     // " Proceso cancelado por el usuario "
