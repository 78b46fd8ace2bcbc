/*
 * Runs the CD page: files and folders gathered in m_clBox become a layout inside m_grabadora,
 * which prepares it and then burns it or builds an image. The writer reports through events that
 * enHiloPagina brings to the page's thread, while a 500 ms timer polls progress for the bars.
 * m_opciones holds the user's choices and aplicaAjustes hands them to the writer. alMostrar opens
 * drive access and reads the stored options, so it comes before the drive buttons are used.
 * Controls locked by trabajando(true) are released in mcdbWriteDone or terminaSinEmpezar, so a job
 * that locks them has to reach one of the two.
 */
#include "backup/ui/pagina_cd.h"

#include "backup/grabacion_textos.h"
#include "backup/grabadora_libburn.h"
#include "backup/informacion_disco.h"
#include "backup/lista_quemado.h"
#include "backup/ui/arbol_sesion.h"
#include "backup/ui/caracteristicas_unidad.h"
#include "backup/ui/editor_disposicion.h"
#include "backup/ui/opciones_avanzadas.h"
#include "backup/ui/sesiones_disco.h"
#include "backup/ui/vista_lista_quemado.h"
#include "core/message_service.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The speed list is filled again each time it drops down (cbSpeedDropDown).
class ListaDesplegable : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> alDesplegar;
    // The callback runs before the base class opens the popup, so the popup is already built from
    // the new items.
    void showPopup() override {
        if (alDesplegar)
            alDesplegar();
        QComboBox::showPopup();
    }
};

QProgressBar *barra(const char *nombre, QWidget *parent) {
    auto *p = new QProgressBar(parent);
    p->setObjectName(QString::fromLatin1(nombre));
    p->setRange(0, 100);
    p->setValue(0);
    return p;
}

// Progress bars take int while the writer counts in 64 bits. Out-of-range values stick to the
// ends: -1 becomes 0 and 3000000000 becomes 2147483647.
int entero(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max())); }

// "Guardar camino": grayed keeps whole paths, checked the folders' own names, unchecked none.
GuardarCamino caminoDeCasilla(Qt::CheckState estado) {
    switch (estado) {
    case Qt::PartiallyChecked:
        return GuardarCamino::CaminoCompleto;
    case Qt::Checked:
        return GuardarCamino::Guardar;
    case Qt::Unchecked:
        break;
    }
    return GuardarCamino::NoGuardar;
}

// Cancelling gives an empty string, on which bBurnISOClick stops.
QString eligeImagenIsoConDialogo(QWidget *parent) {
    QFileDialog dialogo(parent, QStringLiteral("Quemar.ISO"));
    dialogo.setNameFilters({QStringLiteral(".ISO Files (*.iso *.ISO)"), QStringLiteral("All File (*)")});
    dialogo.setDefaultSuffix(QStringLiteral("iso"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

} // namespace

// Returned by reference so that another factory can be assigned. The constructor calls it in its
// initialiser list, so a replacement affects only the pages built afterwards.
PaginaCd::Fabrica &PaginaCd::fabrica() {
    static Fabrica f = [](const CarpetasCopia &carpetas) -> std::unique_ptr<Grabadora> {
        // The pseudo drives of "MCDB.ini" are listed beside the system's drives.
        const OpcionesGrabacion opciones = OpcionesGrabacion::lee(rutaOpcionesGrabacion(carpetas), {});
        return std::make_unique<GrabadoraLibburn>(rutaManifiestoGrabacion(carpetas), opciones.pseudoUnidades);
    };
    return f;
}

PaginaCd::PaginaCd(const CarpetasCopia &carpetas, QWidget *parent)
    : QWidget(parent), eligeImagenIso(eligeImagenIsoConDialogo), eligeCarpetaExtraccion(::eligeCarpetaExtraccion),
      m_carpetas(carpetas), m_grabadora(fabrica()(carpetas)), m_archivoIso(rutaIsoPorDefecto(carpetas)) {
    setObjectName(QStringLiteral("paginaCd"));
    // The writer's own settings are the starting values until leeOpciones reads the stored ones.
    m_opciones.kit = m_grabadora->ajustes();
    m_frmSettings = new TfrmSettings(this);
    m_timer1.setInterval(500);
    connect(&m_timer1, &QTimer::timeout, this, &PaginaCd::Timer1Timer);
    // Controls come before events, because the event handlers write to widgets such as m_lSize.
    creaControles();
    conectaEventos();
}

// The writer's thread may still be calling its events: it is stopped and joined (by the writer's
// own destructor) while the page, which those events post to, still exists.
PaginaCd::~PaginaCd() {
    if (m_grabadora->ocupada())
        m_grabadora->aborta();
    m_grabadora.reset();
}

// Takes a member function without arguments, so the checked flag that clicked carries is dropped
// and the same handlers can be called directly.
QPushButton *PaginaCd::boton(const char *nombre, const QString &texto, QWidget *parent, void (PaginaCd::*alPulsar)()) {
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    connect(b, &QPushButton::clicked, this, alPulsar);
    return b;
}

void PaginaCd::creaControles() {
    auto *columna = new QVBoxLayout(this);
    creaPaneles(*columna);
    auto *division = new QSplitter(this);
    division->addWidget(creaOrigen());
    division->addWidget(creaListaQuemado());
    // Extra width is shared 2 to 3: of 500 more pixels, the source side gets 200 and the burn list
    // 300.
    division->setStretchFactor(0, 2);
    division->setStretchFactor(1, 3);
    columna->addWidget(division, 1);
    columna->addLayout(creaProgreso());
}

void PaginaCd::creaPaneles(QVBoxLayout &columna) {
    m_pTop = new QWidget(this);
    m_pTop->setObjectName(QStringLiteral("pTop"));
    m_lDrive = new QLabel(QStringLiteral("Unidad"), m_pTop);
    m_lDrive->setObjectName(QStringLiteral("lDrive"));
    m_cbDrives = new QComboBox(m_pTop);
    m_cbDrives->setObjectName(QStringLiteral("cbDrives"));
    m_cbDrives->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_cbDrives->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbDrives->setMinimumContentsLength(24);
    // textActivated is sent for a choice made by the user, not for items set by code, which is why
    // alMostrar calls cbDrivesChange itself after filling the list.
    connect(m_cbDrives, &QComboBox::textActivated, this, &PaginaCd::cbDrivesChange);
    auto *bCaps = boton("bCaps", QStringLiteral("..."), m_pTop, &PaginaCd::bCapsClick);
    bCaps->setToolTip(QStringLiteral("Drive capabilities"));
    auto *bDisc = boton("bDisc", QStringLiteral("Info Cd"), m_pTop, &PaginaCd::bDiscClick);
    bDisc->setToolTip(QStringLiteral("Disc & Session information (Extract file from any session)"));
    auto *velocidad = new ListaDesplegable(m_pTop);
    velocidad->alDesplegar = [this] { cbSpeedDropDown(); };
    m_cbSpeed = velocidad;
    m_cbSpeed->setObjectName(QStringLiteral("cbSpeed"));
    m_cbSpeed->setMinimumContentsLength(5);
    m_bBurn = boton("bBurn", QStringLiteral("Quemar"), m_pTop, &PaginaCd::bBurnClick);
    auto *fila1 = new QHBoxLayout(m_pTop);
    fila1->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{m_lDrive, m_cbDrives, bCaps, bDisc, m_cbSpeed})
        fila1->addWidget(w);
    fila1->setStretchFactor(m_cbDrives, 1);
    fila1->addStretch();
    fila1->addWidget(m_bBurn);
    fila1->addWidget(boton("bAdvance", QStringLiteral("Avanzado"), m_pTop, &PaginaCd::bAdvanceClick));

    m_pTop2 = new QWidget(this);
    m_pTop2->setObjectName(QStringLiteral("pTop2"));
    auto *fila2 = new QHBoxLayout(m_pTop2);
    fila2->setContentsMargins(0, 0, 0, 0);
    fila2->addWidget(boton("bQErase", QStringLiteral("Borrado rapido"), m_pTop2, &PaginaCd::bQEraseClick));
    fila2->addWidget(boton("bLoad", QStringLiteral("Cargar"), m_pTop2, &PaginaCd::bLoadClick));
    fila2->addWidget(boton("bReady", QStringLiteral("Listo"), m_pTop2, &PaginaCd::bReadyClick));
    fila2->addWidget(boton("bEject", QStringLiteral("Expulsar"), m_pTop2, &PaginaCd::bEjectClick));
    fila2->addStretch();

    columna.addWidget(m_pTop);
    columna.addWidget(m_pTop2);
}

// Builds the source side from two file system models: one lists folders only, for the tree, the
// other files only, for the list. The current folder of the tree becomes the root of the file
// list. Both views can add their selection to the burn list by dragging, by key or by menu.
QWidget *PaginaCd::creaOrigen() {
    auto *origen = new QWidget(this);
    m_driveCB = new QComboBox(origen);
    m_driveCB->setObjectName(QStringLiteral("DriveCB"));
    for (const QStorageInfo &volumen : QStorageInfo::mountedVolumes())
        if (volumen.isValid() && volumen.isReady())
            m_driveCB->addItem(volumen.rootPath());
    m_carpetasModelo = new QFileSystemModel(this);
    m_carpetasModelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_carpetasModelo->setRootPath(QString());
    m_lbDir = new QTreeView(origen);
    m_lbDir->setObjectName(QStringLiteral("lbDir"));
    m_lbDir->setModel(m_carpetasModelo);
    // The model's remaining columns are details such as size and date; the tree shows the name
    // alone.
    for (int c = 1; c < m_carpetasModelo->columnCount(); ++c)
        m_lbDir->hideColumn(c);
    m_lbDir->header()->hide();
    m_lbDir->setSortingEnabled(true);
    m_lbDir->sortByColumn(0, Qt::AscendingOrder);
    m_archivosModelo = new QFileSystemModel(this);
    m_archivosModelo->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    m_lbFiles = new QListView(origen);
    m_lbFiles->setObjectName(QStringLiteral("lbFiles"));
    m_lbFiles->setModel(m_archivosModelo);
    m_lbFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QAbstractItemView *vista : std::initializer_list<QAbstractItemView *>{m_lbDir, m_lbFiles}) {
        // The views only give paths out; what is dropped on the burn list arrives through its
        // soltadas signal.
        vista->setDragEnabled(true);
        vista->setDragDropMode(QAbstractItemView::DragOnly);
    }
    // Connected after the volumes were added, so the first one raises no call here; the two
    // setRootIndex calls further down set the starting folders by hand.
    connect(m_driveCB, &QComboBox::currentTextChanged, this, [this](const QString &raiz) {
        m_lbDir->setRootIndex(m_carpetasModelo->index(raiz));
    });
    // setModel gives the view a new selection model, so this connection has to be made after it
    // and again if the model is ever replaced.
    connect(m_lbDir->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &actual) {
        // setRootPath makes the model load and watch the folder and returns its index, which
        // becomes the root of the list.
        m_lbFiles->setRootIndex(m_archivosModelo->setRootPath(m_carpetasModelo->filePath(actual)));
    });
    m_lbDir->setRootIndex(m_carpetasModelo->index(m_driveCB->currentText()));
    m_lbFiles->setRootIndex(m_archivosModelo->setRootPath(m_driveCB->currentText()));

    // Without dragging: Insert (or the context menu) adds what is chosen.
    const auto accionAnadir = [this](QAbstractItemView *vista, std::function<void()> anade) {
        auto *accion = new QAction(QStringLiteral("Añadir a la lista"), vista);
        accion->setShortcut(Qt::Key_Insert);
        // Both views use Insert. The widget context ties each shortcut to the view that has the
        // focus; with a window-wide one the key would be ambiguous and trigger neither action.
        accion->setShortcutContext(Qt::WidgetShortcut);
        connect(accion, &QAction::triggered, this, std::move(anade));
        vista->addAction(accion);
        vista->setContextMenuPolicy(Qt::ActionsContextMenu);
    };
    accionAnadir(m_lbDir, [this] {
        if (const QModelIndex actual = m_lbDir->currentIndex(); actual.isValid())
            anadeCarpeta(m_carpetasModelo->filePath(actual));
    });
    accionAnadir(m_lbFiles, [this] {
        QStringList archivos;
        for (const QModelIndex &i : m_lbFiles->selectionModel()->selectedIndexes())
            archivos << m_archivosModelo->filePath(i);
        anadeArchivos(archivos);
    });

    auto *columna = new QVBoxLayout(origen);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(m_driveCB);
    columna->addWidget(m_lbDir, 1);
    columna->addWidget(m_lbFiles, 1);
    return origen;
}

QWidget *PaginaCd::creaListaQuemado() {
    auto *destino = new QWidget(this);
    m_clBox = new VistaListaQuemado(destino);
    // Each dropped path is looked up on disk: a folder is added as a folder row, and whatever
    // else, a path that no longer exists included, as a file row.
    connect(m_clBox, &VistaListaQuemado::soltadas, this, [this](const QStringList &rutas) {
        for (const QString &ruta : rutas) {
            if (QFileInfo(ruta).isDir())
                anadeCarpeta(ruta);
            else
                anadeArchivos({ruta});
        }
    });
    m_bSaveISO = boton("bSaveISO", QStringLiteral("Cons.ISO"), destino, &PaginaCd::bSaveISOClick);
    m_bBurnISO = boton("bBurnISO", QStringLiteral("Quemar.ISO"), destino, &PaginaCd::bBurnISOClick);
    auto *bClear = boton("bClear", QStringLiteral("Borrar"), destino, &PaginaCd::bClearClick);
    m_cPathInfo = new QCheckBox(QStringLiteral("Guardar camino"), destino);
    m_cPathInfo->setObjectName(QStringLiteral("cPathInfo"));
    m_cPathInfo->setToolTip(QStringLiteral("Preserve directory structure"));
    m_cPathInfo->setTristate(true);
    m_cPathInfo->setCheckState(Qt::PartiallyChecked);
    auto *alLado = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_bSaveISO, m_bBurnISO, bClear, m_cPathInfo})
        alLado->addWidget(w);
    alLado->addStretch();
    auto *fila = new QHBoxLayout(destino);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(m_clBox, 1);
    fila->addLayout(alLado);
    return destino;
}

QLayout *PaginaCd::creaProgreso() {
    m_pcd = barra("pcd", this);
    m_lSize = new QLabel(this);
    m_lSize->setObjectName(QStringLiteral("lSize"));
    m_lSize->setMinimumWidth(140);
    m_pHBuf = barra("pHBuf", this);
    m_pBuf = barra("pBuf", this);
    m_bAbort = boton("bAbort", QStringLiteral("Parar"), this, &PaginaCd::bAbortClick);
    m_bAbort->hide();
    auto *abajo = new QGridLayout;
    abajo->addWidget(new QLabel(QStringLiteral(" CD Progresión : "), this), 0, 0);
    abajo->addWidget(m_pcd, 0, 1, 1, 2);
    abajo->addWidget(m_lSize, 0, 3);
    abajo->addWidget(new QLabel(QStringLiteral("Buffer : "), this), 1, 0);
    abajo->addWidget(m_pHBuf, 1, 1);
    abajo->addWidget(m_pBuf, 1, 2);
    abajo->addWidget(m_bAbort, 1, 3);
    abajo->setColumnStretch(1, 1);
    abajo->setColumnStretch(2, 1);
    return abajo;
}

// Runs f at once when already on the page's thread, otherwise queues it there, since widgets may
// be touched only from that thread. A queued f runs after its caller has returned, so it must
// capture values and not references. With the page as context, calls still queued are dropped when
// it is destroyed.
void PaginaCd::enHiloPagina(std::function<void()> f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void PaginaCd::conectaEventos() {
    EventosGrabadora eventos;
    // A negative m_bytesDisposicion means not measured yet: the first file kept asks the layout
    // for its size and later ones only add to it. Starting from 0, files of 700 and 300 bytes show
    // 700 and then 1000. Files marked to be skipped do not count.
    eventos.alAnadirArchivo = [this](const QString &archivo, const QString &, bool &saltar) {
        if (saltar)
            return;
        // A running total: adding each file must not walk the whole layout again.
        if (m_bytesDisposicion < 0)
            m_bytesDisposicion = m_grabadora->tamanoDisposicion();
        m_bytesDisposicion += QFileInfo(archivo).size();
        // The sum is captured by value, so a queued update shows the total as it stood at this
        // file and does not read the member from another thread.
        enHiloPagina([this, total = m_bytesDisposicion] { m_lSize->setText(textoMegas(total)); });
    };
    eventos.alTerminarEscritura = [this](const QString &error) { enHiloPagina([this, error] { mcdbWriteDone(error); }); };
    eventos.alTerminarBorrado = [this](bool conError) { enHiloPagina([this, conError] { mcdbEraseDone(conError); }); };
    eventos.alFinalizarPista = [this] { enHiloPagina([this] { mcdbFinalizingTrack(); }); };
    eventos.log = [this](const QString &linea) { enHiloPagina([this, linea] { emit registra(linea); }); };
    m_grabadora->fijaEventos(std::move(eventos));
}

// Opens drive access before anything else asks the writer about drives. If that fails, both drive
// panels are disabled and the stored options are not read; a later showing tries again and enables
// them. With no drives found, the drive list is left as it was.
void PaginaCd::alMostrar() {
    emit registra(QStringLiteral(">>> ") + window()->windowTitle());
    if (!m_grabadora->iniciaAcceso()) {
        m_pTop->setEnabled(false);
        m_pTop2->setEnabled(false);
        mensajeInformacion(QStringLiteral("Error inicializando ASPI "));
        return;
    }
    m_pTop->setEnabled(true);
    m_pTop2->setEnabled(true);
    cbSpeedDropDown();
    const QStringList unidades = m_grabadora->unidades();
    if (!unidades.isEmpty()) {
        m_cbDrives->clear();
        m_cbDrives->addItems(unidades);
        m_cbDrives->setCurrentIndex(0);
        // Filling the list by code does not raise textActivated, so the first drive is selected in
        // the writer here.
        cbDrivesChange();
    }
    leeOpciones();
    m_clBox->marcaTodas();
    emit registra(QStringLiteral(" "));
}

void PaginaCd::leeOpciones() {
    m_opciones = OpcionesGrabacion::lee(rutaOpcionesGrabacion(m_carpetas), m_opciones);
    aplicaAjustes();
    // The reverse of caminoDeCasilla, and the two have to change together: CaminoCompleto is the
    // grayed state, Guardar the checked one and the rest unchecked.
    m_cPathInfo->setCheckState(m_opciones.guardarCamino == GuardarCamino::CaminoCompleto ? Qt::PartiallyChecked
                               : m_opciones.guardarCamino == GuardarCamino::Guardar      ? Qt::Checked
                                                                                          : Qt::Unchecked);
}

// Works on a copy of the settings: with boot off only the copy loses its image, so m_opciones
// still remembers the path for the next time the box is checked. The session comes from
// m_sesionImportar, not from the options just read.
void PaginaCd::aplicaAjustes() {
    AjustesGrabadora ajustes = m_opciones.kit;
    if (!m_opciones.arranque)
        ajustes.imagenArranque.clear();
    ajustes.sesion = m_sesionImportar;
    m_grabadora->fijaAjustes(ajustes);
}

void PaginaCd::cbSpeedDropDown() {
    // The position is saved before clear() loses it, and it is kept by index, not by text. With
    // index 3 chosen, a new list of three speeds falls back to 0.
    const int elegida = m_cbSpeed->currentIndex();
    const QStringList velocidades = listaVelocidades(*m_grabadora);
    m_cbSpeed->clear();
    m_cbSpeed->addItems(velocidades);
    m_cbSpeed->setCurrentIndex(elegida < 0 || elegida >= m_cbSpeed->count() ? 0 : elegida);
}

// The drive has to be selected first, because the letter and the capabilities are then asked of
// the writer for it. Being able to write any one of CD-R, DVD-R or DVD-RAM is enough to enable the
// burn button.
void PaginaCd::cbDrivesChange() {
    const QString nombre = m_cbDrives->currentText();
    m_grabadora->seleccionaUnidad(nombre);
    m_cbDrives->setToolTip(nombre);
    const QString letra = m_grabadora->letraUnidad();
    m_lDrive->setText(letra.isEmpty() ? QStringLiteral("  Drive :") : QStringLiteral("Drive ") + letra + QLatin1Char(':'));
    const CapacidadesUnidad c = m_grabadora->capacidades();
    m_bBurn->setEnabled(c.escribeCdr || c.escribeDvdr || c.escribeDvdRam);
}

void PaginaCd::anadeCarpeta(const QString &carpeta) { m_clBox->anade(filaCarpeta(carpeta)); }

void PaginaCd::anadeArchivos(const QStringList &archivos) {
    for (const QString &archivo : archivos)
        m_clBox->anade(filaArchivo(archivo));
}

// Clears both the visible rows and the layout already made from them.
void PaginaCd::bClearClick() {
    m_clBox->clear();
    m_grabadora->limpiaDisposicion();
}

void PaginaCd::bAdvanceClick() {
    m_frmSettings->carga(m_opciones, m_grabadora->capacidades().proteccionUnderrun);
    if (m_frmSettings->exec() != QDialog::Accepted)
        return;
    // The path choice belongs to the page's check box and not to the dialog. It is put into the
    // options for saving, and the old value comes back if the file cannot be written. The other
    // settings were handed to the writer before saving, so they stay in use even then.
    const GuardarCamino camino = m_opciones.guardarCamino;
    m_opciones = m_frmSettings->opciones();
    m_sesionImportar = m_frmSettings->sesionImportar();
    aplicaAjustes();
    m_opciones.guardarCamino = caminoDeCasilla(m_cPathInfo->checkState());
    QString error;
    if (!m_opciones.guarda(rutaOpcionesGrabacion(m_carpetas), &error)) {
        m_opciones.guardarCamino = camino;
        mensajeError(error);
    }
}

int PaginaCd::velocidadElegida() const { return SpeedFromText(m_cbSpeed->currentText()); }

// Rebuilds the layout from the rows in the burn list. The total is marked as unknown and the old
// layout emptied before FillDiscLayout, so that earlier files are neither kept nor counted. The
// path mode is read from the check box as it stands now, saved or not.
void PaginaCd::llenaDisposicion() {
    m_bytesDisposicion = -1;
    m_grabadora->limpiaDisposicion();
    PeticionDisposicion peticion;
    peticion.filas = m_clBox->filas();
    peticion.camino = caminoDeCasilla(m_cPathInfo->checkState());
    peticion.archivar = m_opciones.archivar;
    peticion.sesionImportar = m_sesionImportar;
    FillDiscLayout(*m_grabadora, peticion, [this](const QString &linea) { emit registra(linea); });
}

// Disabling the two panels disables every button inside them. m_bAbort lies outside these widgets,
// so a running job can still be stopped.
void PaginaCd::trabajando(bool si) {
    for (QWidget *w : std::initializer_list<QWidget *>{m_pTop, m_pTop2, m_bBurnISO, m_bSaveISO, m_driveCB})
        w->setEnabled(!si);
}

// Fills the layout, lets the user trim it, prepares it, asks for confirmation and starts the burn.
// The returns before the confirmation happen while the controls are still enabled and the abort
// button hidden, so they have nothing to undo.
void PaginaCd::bBurnClick() {
    // A range of 0 to 0 would turn the bar into a busy indicator, so a drive that reports no
    // buffer gets a maximum of 1.
    m_pHBuf->setMaximum(std::max(1, entero(m_grabadora->progreso().bufferUnidadTamano)));
    if (m_cbSpeed->currentIndex() < 0 && m_cbSpeed->count() > 0)
        m_cbSpeed->setCurrentIndex(0);
    m_grabadora->fijaVelocidadEscritura(velocidadElegida());
    // Lets pending repaints and input through before the layout is filled on this same thread.
    QApplication::processEvents();

    llenaDisposicion();
    emit registra(QStringLiteral(">>> AÑADIR ARCHIVOS/CARPETAS FINALIZADO."));
    if (disposicionVacia(*m_grabadora))
        return;
    // The editor works on the writer's own layout and has to close before preparaParaDisco counts
    // the sectors, or the count would include what was taken out.
    if (m_opciones.mostrarArchivos)
        (new TfrmDiscLayout(*m_grabadora, this))->exec();

    const std::int64_t sectores = m_grabadora->preparaParaDisco();
    if (sectores < 0)
        return;
    // The bar counts sectors; Timer1Timer converts the bytes written to the same unit.
    m_pcd->setMaximum(entero(sectores));
    const MessageButton respuesta = MessageService::instance().show(
        {QStringLiteral("Empezando a escribir ") + textoMegasSectores(sectores) + QStringLiteral(" MB"),
         QStringLiteral("¿Desea quemar el CD ?"), MessageIcon::Question, MessageButton::Yes | MessageButton::No,
         MessageButton::Yes});
    if (respuesta != MessageButton::Yes) {
        m_timer1.stop();
        return;
    }
    // The working state is set before quema(): an end reported on this thread runs mcdbWriteDone
    // at once, and locking the controls after that would leave them locked. A false result means
    // nothing started, so the state is undone here.
    m_bAbort->show();
    m_timer1.start();
    emit registra(QStringLiteral(">>> EMPEZANDO QUEMADO DEL CD EN ") + m_grabadora->nombreUnidad());
    trabajando(true);
    if (!m_grabadora->quema())
        terminaSinEmpezar();
}

// Undoes the working state of a job that did not start. It can be called whether or not the abort
// button was shown.
void PaginaCd::terminaSinEmpezar() {
    m_timer1.stop();
    trabajando(false);
    m_bAbort->hide();
    m_grabadora->limpiaDisposicion();
}

void PaginaCd::Timer1Timer() {
    const ProgresoGrabacion p = m_grabadora->progreso();
    // While erasing, the bar shows a percentage, so its maximum changes to 100 and the write
    // figures are left alone. The next burn or image sets the maximum in sectors again.
    if (p.borrando) {
        m_pcd->setMaximum(100);
        m_pcd->setValue(std::clamp(p.porcentajeBorrado, 0, 100));
        return;
    }
    m_pBuf->setValue(std::clamp(p.bufferSoftware, 0, 100));
    m_lSize->setText(textoProgresoEscritura(p.bytesEscritos, m_grabadora->sectoresDisposicion()));
    // 20480000 bytes are 10000 sectors of 2048. The value is capped at the maximum because
    // QProgressBar ignores values outside its range and would stay at its last position.
    m_pcd->setValue(std::min(entero(p.bytesEscritos / 2048), m_pcd->maximum()));
    // Shows the filled part of the drive's buffer: a size of 2000000 with 500000 free gives
    // 1500000. entero turns a negative difference into 0.
    m_pHBuf->setValue(std::min(entero(p.bufferUnidadTamano - p.bufferUnidadLibre), m_pHBuf->maximum()));
}

void PaginaCd::mcdbWriteDone(const QString &error) {
    m_timer1.stop();
    trabajando(false);
    // One last reading after the timer stops, so the bars show the final figures. It has to come
    // before the layout is emptied, since the text uses the layout's sector count.
    Timer1Timer();
    if (!error.isEmpty()) {
        emit registra(QStringLiteral(">>> GRABACION/QUEMADO DEL CD HECHO CON ERRORES"));
        emit registra(QStringLiteral(">>> ") + error);
    } else {
        emit registra(QStringLiteral(">>> GRABACION/QUEMADO FINALIZADO CORRECTAMENTE. PUEDE SACAR EL DISCO"));
        // The disc is ejected only after a burn without errors.
        if (m_opciones.expulsar)
            m_grabadora->expulsa();
    }
    m_grabadora->limpiaDisposicion();
    QApplication::beep();
    m_bAbort->hide();
    emit registra(QStringLiteral(" "));
}

void PaginaCd::mcdbFinalizingTrack() { emit registra(QStringLiteral(">>> FINALIZANDO PISTA")); }

// Asks the writer to stop and hides the button against a second press; the other controls stay
// locked until mcdbWriteDone releases them.
void PaginaCd::bAbortClick() {
    m_grabadora->aborta();
    m_bAbort->hide();
}

void PaginaCd::bQEraseClick() {
    const std::optional<InformacionDisco> disco = m_grabadora->informacionDisco();
    // DVD-RAM is accepted even when the disc is not reported as erasable; no disc information at
    // all counts as not erasable.
    if (!disco || (!disco->borrable && disco->medio != TipoMedio::DvdRam)) {
        mensajeInformacion(QStringLiteral("Disco no puede ser borrado"));
        return;
    }
    // The default answer is No, so pressing Enter by habit does not erase the disc.
    const MessageButton respuesta = MessageService::instance().show(
        {QStringLiteral("Todos los datos del Cd se perderán"),
         QStringLiteral("¿Seguro que desea realizar un borrado rapido del disco?"), MessageIcon::Warning,
         MessageButton::Yes | MessageButton::No, MessageButton::No});
    if (respuesta != MessageButton::Yes)
        return;
    // Started before the erase so that its progress is polled from the beginning; a refused erase
    // stops it again, as no end event will do so.
    m_timer1.start();
    m_grabadora->fijaVelocidadEscritura(velocidadElegida());
    if (!m_grabadora->borradoRapido())
        m_timer1.stop();
}

void PaginaCd::mcdbEraseDone(bool conError) {
    emit registra(conError ? QStringLiteral(">>> PROCESO DE BORRADO FINALIZADO CON ERRORES")
                           : QStringLiteral(">>> PROCESO DE BORRADO FINALIZADO"));
    m_timer1.stop();
    // The drive is given time to become ready again before it is asked to eject.
    m_grabadora->esperaUnidadPreparada(10000, 5000);
    if (!conError && m_opciones.expulsar)
        m_grabadora->expulsa();
    m_pcd->setValue(0);
    QApplication::beep();
    emit registra(QStringLiteral(" "));
}

void PaginaCd::bReadyClick() {
    emit registra(m_grabadora->unidadPreparada(5000) ? QStringLiteral(">>> LA UNIDAD ESTA PREPARADA")
                                                      : QStringLiteral(">>> LA UNIDAD NO ESTA PREPARADA "));
}

// The order matters: pending data is flushed and the medium released before the eject, since a
// drive does not let out a locked disc.
void PaginaCd::bEjectClick() {
    m_grabadora->sincronizaCache(300000);
    m_grabadora->permiteRetirarMedio();
    emit registra(m_grabadora->expulsa() ? QStringLiteral(">>> EXPULSAR MEDIO CORRECTO ")
                                          : QStringLiteral(">>> FALLO EN EXPULSAR MEDIO "));
}

void PaginaCd::bLoadClick() {
    if (m_grabadora->carga())
        emit registra(QStringLiteral(">>> CARGA DEL MEDIO HECHA "));
}

// Builds an image from the burn list. The name typed is kept in m_archivoIso and proposed again
// next time. The timer starts before the layout is filled, so each early return after that point
// has to stop it: the empty layout by itself, the later failures through terminaSinEmpezar,
// because by then the controls are locked.
void PaginaCd::bSaveISOClick() {
    const PromptAnswer nombre = pideTexto(QStringLiteral("Build ISO"), QStringLiteral("Enter ISO File Name to build"), m_archivoIso);
    if (!nombre.accepted || nombre.text.trimmed().isEmpty())
        return;
    m_archivoIso = nombre.text.trimmed();
    m_timer1.start();
    llenaDisposicion();
    if (disposicionVacia(*m_grabadora)) {
        m_timer1.stop();
        return;
    }
    emit registra(QStringLiteral(">>> ADD FILES/DIRS TO .ISO DONE."));
    emit registra(QStringLiteral(">>> START BUILDING .ISO FILE"));
    trabajando(true);
    const std::int64_t sectores = m_grabadora->preparaParaImagen();
    if (sectores < 0) {
        terminaSinEmpezar();
        return;
    }
    m_pcd->setMaximum(entero(sectores));
    // The expected size comes from the sectors: 1000 of them give 2048000 bytes, by the same 2048
    // that Timer1Timer divides by.
    m_lSize->setText(textoMegas(sectores * 2048));
    if (!m_grabadora->construyeIso(m_archivoIso, m_opciones.isoRapido))
        terminaSinEmpezar();
}

void PaginaCd::bBurnISOClick() {
    const QString imagen = eligeImagenIso ? eligeImagenIso(this) : QString();
    // Stops on a cancelled or unset chooser and on a path that is not an existing file, before the
    // page's state changes.
    if (imagen.isEmpty() || !QFileInfo(imagen).isFile())
        return;
    m_pHBuf->setMaximum(std::max(1, entero(m_grabadora->progreso().bufferUnidadTamano)));
    // Listing the speeds tries each one on the drive: the chosen one is set again.
    m_grabadora->fijaVelocidadEscritura(velocidadElegida());
    m_bAbort->show();
    m_timer1.start();
    emit registra(QStringLiteral(">>> STARTING BURN .ISO IMAGE ON ") + m_grabadora->nombreUnidad());
    trabajando(true);
    if (!m_grabadora->quemaIso(imagen)) {
        terminaSinEmpezar();
        return;
    }
    // This burn fills no layout of its own beforehand, so the sector count is read only once
    // quemaIso has accepted the image.
    m_pcd->setMaximum(entero(m_grabadora->sectoresDisposicion()));
}

void PaginaCd::bCapsClick() { (new TForm2(*m_grabadora, this))->exec(); }

void PaginaCd::bDiscClick() {
    // Called by the sessions dialog with the session to open. The layout is emptied first so that
    // the tree shows that session's files alone; this also discards a layout filled earlier. A
    // failed import is logged and the sessions dialog stays open.
    auto abreSesion = [this](int sesion) {
        m_grabadora->limpiaDisposicion();
        QString error;
        if (!m_grabadora->importaSesion(sesion, &error)) {
            emit registra(QStringLiteral(">>> ") + error);
            return;
        }
        // The sessions dialog is modal at this moment, so the tree is made a child of the active
        // modal window to open above it and take input.
        auto *arbol = new TfrmTree(*m_grabadora, m_carpetas.trabajo, QApplication::activeModalWidget());
        // Passes the page's folder chooser on, so that one replaced on the page is used by the
        // tree too.
        arbol->eligeCarpeta = eligeCarpetaExtraccion;
        arbol->exec();
    };
    (new TfrmSessions(leeSesiones(*m_grabadora), abreSesion, this))->exec();
}
