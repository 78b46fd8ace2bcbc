#pragma once

#include "backup/carpetas_copia.h"
#include "backup/grabacion_opciones.h"
#include "backup/grabadora.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLayout;
class QListView;
class QProgressBar;
class QPushButton;
class QTreeView;
class QVBoxLayout;
class TfrmSettings;
class VistaListaQuemado;

// The sub-page " Cdrw " of the backup page: burns the folders and files of its burn list onto a
// CD or DVD, builds or burns ISO images, erases rewritable discs and shows drive and disc
// information, all through a Grabadora. Its log lines go out through registra.
class PaginaCd : public QWidget {
    Q_OBJECT
public:
    using Fabrica = std::function<std::unique_ptr<Grabadora>(const CarpetasCopia &)>;
    // How the page makes its writer; tests put a fake in its place before the page is made.
    static Fabrica &fabrica();

    explicit PaginaCd(const CarpetasCopia &carpetas, QWidget *parent = nullptr);
    ~PaginaCd() override;

    Grabadora &grabadora() { return *m_grabadora; }
    const OpcionesGrabacion &opciones() const { return m_opciones; }

    // The CD part of showing the window: device access, drives, speeds and "MCDB.ini".
    void alMostrar();

    // Rows of the burn list, as dropping a folder or files from the source browser adds them.
    void anadeCarpeta(const QString &carpeta);
    void anadeArchivos(const QStringList &archivos);

    // The Quemar.ISO file chooser (empty when cancelled), replaceable by tests.
    std::function<QString(QWidget *)> eligeImagenIso;
    // The folder the session browser extracts every file into.
    std::function<QString(QWidget *)> eligeCarpetaExtraccion;

    void cbSpeedDropDown();
    void cbDrivesChange();
    void bClearClick();
    void bAdvanceClick();
    void bBurnClick();
    void Timer1Timer();
    void bReadyClick();
    void bEjectClick();
    void bLoadClick();
    void bQEraseClick();
    void bAbortClick();
    void bSaveISOClick();
    void bBurnISOClick();
    void bDiscClick();
    void bCapsClick();

    // The writer's events, on the page's thread.
    void mcdbWriteDone(const QString &error);
    void mcdbEraseDone(bool conError);
    void mcdbFinalizingTrack();

signals:
    void registra(const QString &linea);

private:
    void creaControles();
    void creaPaneles(QVBoxLayout &columna);
    QWidget *creaOrigen();
    QWidget *creaListaQuemado();
    QLayout *creaProgreso();
    QPushButton *boton(const char *nombre, const QString &texto, QWidget *parent, void (PaginaCd::*alPulsar)());
    void conectaEventos();
    // Runs f on the page's thread: at once when called there, queued from the writer's threads.
    void enHiloPagina(std::function<void()> f);
    void aplicaAjustes();
    void leeOpciones();
    void llenaDisposicion();
    // The drive and image controls while the writer works.
    void trabajando(bool si);
    void terminaSinEmpezar();
    int velocidadElegida() const;

    CarpetasCopia m_carpetas;
    std::unique_ptr<Grabadora> m_grabadora;
    // Bytes of the layout while it is filled; -1 until its first file.
    std::int64_t m_bytesDisposicion = -1;
    OpcionesGrabacion m_opciones;
    int m_sesionImportar = 0;
    QString m_archivoIso;
    TfrmSettings *m_frmSettings = nullptr;
    QTimer m_timer1;

    QWidget *m_pTop = nullptr, *m_pTop2 = nullptr;
    QLabel *m_lDrive = nullptr, *m_lSize = nullptr;
    QComboBox *m_cbDrives = nullptr, *m_cbSpeed = nullptr, *m_driveCB = nullptr;
    QPushButton *m_bBurn = nullptr, *m_bSaveISO = nullptr, *m_bBurnISO = nullptr, *m_bAbort = nullptr;
    QCheckBox *m_cPathInfo = nullptr;
    QTreeView *m_lbDir = nullptr;
    QListView *m_lbFiles = nullptr;
    QFileSystemModel *m_carpetasModelo = nullptr, *m_archivosModelo = nullptr;
    VistaListaQuemado *m_clBox = nullptr;
    QProgressBar *m_pcd = nullptr, *m_pHBuf = nullptr, *m_pBuf = nullptr;
};
