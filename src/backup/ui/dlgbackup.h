#pragma once

#include "backup/ajustes_copia.h"
#include "backup/carpetas_copia.h"
#include "backup/entrada_zip.h"
#include "backup/zip_options.h"
#include "backup/ui/pagina_copia.h"

#include <QDate>
#include <QMainWindow>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class PaginaCd;

// The backup tool's window "Tovik Divivi. Utilidad de divivi de seguridad": the backup, restore and
// configuration pages, the logs, the gauges and the archive lists. The work of "Empezar" runs
// elsewhere; the window asks for it through its signals and shows its progress.
class Tdlgbackup : public QMainWindow {
    Q_OBJECT
public:
    enum Medio { Disquete, Email, Ftp, OtroMedio, Cdrw };
    enum MedioRestaurar { RestaurarDisquete, RestaurarFtp, RestaurarOtroMedio };
    Q_ENUM(Medio)
    Q_ENUM(MedioRestaurar)

    // hoy fixes the session archive name for the whole run.
    explicit Tdlgbackup(CarpetasCopia carpetas, QDate hoy = QDate::currentDate(), QWidget *parent = nullptr);

    const CarpetasCopia &carpetas() const { return m_carpetas; }
    const QString &nombreSesion() const { return m_nombreSesion; }
    // The file-selection route takes the name the user chose for the archive.
    void cambiaNombreSesion(const QString &nombre) { m_nombreSesion = nombre; }
    // The archive settings kept for the whole run.
    ZipOptions &opcionesZip() { return m_opcionesZip; }

    Medio medio() const;
    MedioRestaurar medioRestaurar() const;
    const PaginaCopia &pagina(Medio medio) const { return m_paginas.at(medio); }
    PaginaCd &paginaCd() const { return *m_paginaCd; }
    // The e-mail and FTP settings as the backup pages show them.
    AjustesCopia ajustesPaginas() const;
    // "Carpeta destino" of the other-medium page.
    QString carpetaDestino() const;
    // "Formatear disquete" of the floppy page, and the line under it that tells how formatting went.
    bool formatearDisquete() const;
    void muestraResultadoFormato(const QString &texto);

public slots:
    // Adds one line to the backup log, which then keeps its last 201 lines.
    void AddLogLine(const QString &linea);
    // Adds a line to the backup log with no limit.
    void anadeLineaCopia(const QString &linea);
    void anadeLineaRestaurar(const QString &linea);
    // Clears both logs, gauges and archive lists.
    void ClearProgress();
    void SizeHeaders();
    // Transfer progress of an upload or download.
    void muestraTransferencia(qint64 hechos, qint64 total);
    // A work off the window's thread starts (true) or ends (false); the window is busy while any
    // runs: "Empezar" waits, "Parar" may stop it, and ocupada tells the pages with work of their own.
    void trabajoEnCurso(bool enCurso);

    // Progress of zipping and unzipping.
    void hzipStartZipInfo(int ficheros, qint64 bytes);
    void hzipStartZip(const QString &ruta);
    // The name of the file being archived under the restore page's gauges; empty at the end.
    void muestraArchivoActual(const QString &nombre);
    void hzipFilePercentDone(int porcentaje);
    void hzipTotalPercentDone(int porcentaje);
    // Status text above the gauges; empty hides it.
    void muestraEstado(const QString &texto);

public:
    // Lists an archive's entries on the archive list of the current page and medium.
    void muestraArchivo(const QList<EntradaZip> &entradas);

    void medioClick(int medio);
    void mediorClick(int medio);
    // "Guardar": the configuration page into "backup.ini".
    void bgcClick();

signals:
    void empezarCopia(Tdlgbackup::Medio medio);
    void empezarRestaurar(Tdlgbackup::MedioRestaurar medio);
    // "Parar": the work under way should stop at its next step.
    void parar();
    // Some work runs, or the last one ended.
    void ocupada(bool ocupada);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void creaPaginaCopia(QWidget *p1);
    void creaPaginaRestaurar(QWidget *p2);
    void creaPaginaConfiguracion(QWidget *p3);
    void creaMenu();
    void leeAjustes();

    CarpetasCopia m_carpetas;
    QString m_nombreSesion;
    ZipOptions m_opcionesZip;
    bool m_ajustesLeidos = false;
    int m_trabajos = 0; // works under way

    QTabWidget *m_pc = nullptr;
    QTabWidget *m_pcb = nullptr;
    QTabWidget *m_pcr = nullptr;
    QButtonGroup *m_medio = nullptr;
    QButtonGroup *m_medior = nullptr;
    std::array<PaginaCopia, 4> m_paginas;
    PaginaCd *m_paginaCd = nullptr;
    std::array<class ListaZip *, 3> m_listasRestaurar{};
    class PaginaFtpRestaurar *m_ftpRestaurar = nullptr;
    QLineEdit *m_editcible = nullptr;
    QCheckBox *m_formateardisco = nullptr;
    QLabel *m_label45 = nullptr;
    QPlainTextEdit *m_memo1 = nullptr;
    QPlainTextEdit *m_memo2 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_archivoActual = nullptr;
    QProgressBar *m_barra = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    QPushButton *m_copiar = nullptr;
    QPushButton *m_restaurar = nullptr;
    std::array<QPushButton *, 2> m_parar{};
    std::array<QProgressBar *, 4> m_gauges{}; // Gauge1 to Gauge4

    // The e-mail and FTP settings as the backup pages and the configuration page show them.
    struct CamposAjustes {
        QLineEdit *host = nullptr, *puerto = nullptr, *de = nullptr, *para = nullptr, *asunto = nullptr,
                  *usuario = nullptr, *clave = nullptr;
        QComboBox *autentificacion = nullptr;
        QCheckBox *sinTls = nullptr;
        QLineEdit *hostFtp = nullptr, *directorioFtp = nullptr, *usuarioFtp = nullptr, *claveFtp = nullptr,
                  *puertoFtp = nullptr;
        QCheckBox *sinTlsFtp = nullptr;
        QLineEdit *carpetaDisquete = nullptr, *formatoDisquete = nullptr; // on the configuration page only
        AjustesCopia lee() const;
        void pon(const AjustesCopia &ajustes) const;
        // Each field of one group as a labelled row: nombres and etiquetas in the order of the
        // members above (e-mail from host to autentificacion, FTP from hostFtp to puertoFtp), then
        // the name of the group's check box "no encrypted connection".
        void creaCorreo(QWidget *grupo, const QStringList &nombres, const QStringList &etiquetas);
        void creaFtp(QWidget *grupo, const QStringList &nombres, const QStringList &etiquetas);
        void creaDisquete(QWidget *grupo);
    };
    CamposAjustes m_camposPaginas;
    CamposAjustes m_camposConfiguracion;
};
