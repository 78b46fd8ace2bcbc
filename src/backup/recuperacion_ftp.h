#pragma once

#include "backup/cliente_ftp.h"
#include "backup/listado_ftp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// The local name of a downloaded archive: the remote name in lower case, only when it is a bare
// file name (no "/" or "\", not "." or "..", no control characters); nothing otherwise.
std::optional<QString> nombreLocalDescarga(const QString &remoto);

// What the FTP retrieval tells the window. Each callback is called on the retrieval's thread.
struct AvisosRecuperacion {
    std::function<void(const QString &)> linea;      // restore log
    std::function<void(const QString &)> lineaCopia; // backup log: the "get ..." lines
    std::function<void(const QString &)> error;      // "Error " box; returns when the user closed it
    std::function<void(const QString &)> carpetaRemota;
    // The listing's rows; nothing when no listing arrived.
    std::function<void(const std::optional<QList<EntradaListado>> &)> listado;
    std::function<void(qint64 hechos, qint64 total)> progreso;
};

// The FTP retrieval of the restore page: the request chain that connects and lists the remote
// folder, and the downloads of the chosen archives into the work folder with their list
// "descargas.txt". Every request ends in a "Done (request=..." line; a failed one shows its error.
// Blocking, for a worker thread; `parar` may be called from any thread.
class RecuperacionFtp {
public:
    RecuperacionFtp(QString ficheroListado, QString carpetaTrabajo);

    AvisosRecuperacion avisos;

    // "&Connectar": ends a session open, connects, changes to the initial folder when there is
    // one, asks for the current folder, lists it into the listing file and reads the listing.
    void conectar(const DatosConexionFtp &datos, const QString &carpetaInicial);
    // "<== &Descargar": the names as the grid lists them, top to bottom; they are fetched from the
    // last to the first, so the list's last line names the topmost. A name is added to the list
    // only after its download arrived whole.
    void descargar(const QString &carpetaRemota, const QStringList &nombres);
    void parar();

    bool conectado() const { return m_cliente.conectado(); }

    // The line each request's end writes in the log.
    static QString lineaTerminada(const RespuestaFtp &respuesta);

private:
    void terminada(const RespuestaFtp &respuesta);
    void anota(const QString &linea) const;
    void descarga(const QString &carpetaRemota, const QString &nombre, QStringList &descargados);

    ClienteFtp m_cliente;
    QString m_ficheroListado;
    QString m_carpetaTrabajo;
    std::atomic<bool> m_parado{false};
};

// The connection of the restore page, whose server field may carry a port after a colon
// ("ftp.academia.es:2121", "[::1]:2121"); without one the port is "ftp".
DatosConexionFtp conexionDe(const QString &servidor, const QString &usuario, const QString &clave);
