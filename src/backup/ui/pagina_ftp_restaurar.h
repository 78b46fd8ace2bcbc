#pragma once

#include "backup/ajustes_copia.h"
#include "backup/recuperacion_ftp.h"
#include "backup/restos_copia.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QThread;

// The FTP retrieval of the restore page " ftp ": the server group, "&Connectar", the remote
// folder's listing grid and "<== &Descargar". The requests run on a worker thread; their log
// lines reach the window through the signals.
class PaginaFtpRestaurar : public QWidget {
    Q_OBJECT
public:
    // Downloads go into the work folder.
    explicit PaginaFtpRestaurar(QString carpetaTrabajo, QWidget *parent = nullptr);
    ~PaginaFtpRestaurar() override;

    void pon(const AjustesCopia::FtpRestaurar &ajustes);
    AjustesCopia::FtpRestaurar ajustes() const;

    void ConnectButClick();
    void DownloadButClick();
    void parar();
    bool enCurso() const;
    // While the window runs any work (this page's own, a backup, a restore) neither button starts
    // another: a download must not rewrite the archives a restore reads.
    void ventanaOcupada(bool ocupada);
    // Waits for the requests under way, keeping the window's events flowing.
    void espera();

signals:
    void limpiaRegistro();
    void lineaRestaurar(const QString &linea);
    void lineaCopia(const QString &linea);
    void trabajoEnCurso(bool enCurso);

private:
    void lanza(std::function<void()> trabajo, std::function<void()> alTerminar = {});
    void habilitaBotones();
    void ParseDir(const std::optional<QList<EntradaListado>> &filas);

    QLineEdit *m_host = nullptr;
    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_directorio = nullptr;
    QLineEdit *m_clave = nullptr;
    QCheckBox *m_sinTls = nullptr;
    QLineEdit *m_carpetaRemota = nullptr;
    QTableWidget *m_rejilla = nullptr;
    QPushButton *m_conectar = nullptr;
    QPushButton *m_descargar = nullptr;
    // The listing file's own folder: no other user can put a file or a link in its place.
    CarpetaTemporal m_temporal{QStringLiteral("listado")};
    RecuperacionFtp m_recuperacion;
    QThread *m_hilo = nullptr;
    bool m_ventanaOcupada = false;
};
