/*
 * Drives one disc writer at a time through libburn, libisofs and libisoburn, turning a layout kept
 * in memory into a burned disc or an ISO file. Preparing and writing are separate steps:
 * preparaParaDisco or preparaParaImagen leaves a prepared object in the class, and quema or
 * construyeIso takes it over, preparing first when there is none. Adding to or clearing the layout
 * discards what was prepared. Long work runs behind a single thread, m_hilo; m_ocupada is set for
 * its duration and makes other operations refuse. The thread shares its progress through
 * m_progreso under m_mutex, and after a write or erase it sets m_releer so that the next adquiere
 * opens the drive again.
 */
#include "backup/grabadora_libburn.h"

#include "backup/grabacion_imagen.h"
#include "backup/grabacion_manifiesto.h"
#include "backup/grabacion_textos.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <chrono>
#include <cmath>

namespace {

// The libraries are started once for the process and left to its end.
bool iniciaBibliotecas() {
    // The lambda runs on the first call only, and its result is kept: a failed start is remembered
    // too, so later calls return false without trying again.
    static const bool iniciadas = [] {
        char mensaje[1024] = {};
        // This call also starts libburn and libisofs, so their message settings have to come after
        // it.
        if (isoburn_initialize(mensaje, 0) <= 0)
            return false;
        // Messages are queued for the log, never printed.
        burn_msgs_set_severities(const_cast<char *>("SORRY"), const_cast<char *>("NEVER"),
                                 const_cast<char *>("divivi: "));
        iso_set_msgs_severities(const_cast<char *>("SORRY"), const_cast<char *>("NEVER"),
                                const_cast<char *>("divivi: "));
        // A file that cannot be read while the image is made ends the image with an error, rather
        // than leaving zeros on the disc behind a burn told as good.
        iso_set_abort_severity(const_cast<char *>("SORRY"));
        return true;
    }();
    return iniciadas;
}

// Maps the MMC profile number given by burn_disc_get_profile. Five write-once DVD profiles share
// DvdR, and a number that is not listed gives Desconocido, so a new kind of medium shows as
// unknown until it is added here.
TipoMedio medioDePerfil(int perfil) {
    switch (perfil) {
    case 0x08:
        return TipoMedio::CdRom;
    case 0x09:
        return TipoMedio::CdR;
    case 0x0a:
        return TipoMedio::CdRw;
    case 0x10:
        return TipoMedio::DvdRom;
    case 0x11:
    case 0x15:
    case 0x16:
    case 0x1b:
    case 0x2b:
        return TipoMedio::DvdR;
    case 0x12:
        return TipoMedio::DvdRam;
    case 0x13:
        return TipoMedio::DvdRwRestringido;
    case 0x14:
        return TipoMedio::DvdRwSecuencial;
    case 0x1a:
        return TipoMedio::DvdMasRw;
    default:
        return TipoMedio::Desconocido;
    }
}

EntradaToc entradaDe(int pista, const burn_toc_entry &e) {
    EntradaToc t;
    t.pista = pista;
    // Bit 0 of extensions_valid says that start_lba is filled in. Otherwise the address comes from
    // the minute, second and frame fields: 00:02:00 gives (0 × 60 + 2) × 75 + 0 − 150 = 0, the
    // first block.
    t.direccion = (e.extensions_valid & 1) ? e.start_lba : (e.pmin * 60 + e.psec) * 75 + e.pframe - 150;
    // The time is worked out from the address in both cases, so the two agree. Address 16000 gives
    // 16150 frames: 16150 / 4500 = 3 minutes, 215 % 60 = 35 seconds and 16150 % 75 = 25 frames.
    const std::int64_t msf = t.direccion + 150;
    t.minutos = static_cast<int>(msf / (60 * 75));
    t.segundos = static_cast<int>(msf / 75 % 60);
    t.cuadros = static_cast<int>(msf % 75);
    return t;
}

// The imported session's tree into the layout, folder by folder.
void importaArbol(DisposicionDisco &d, IsoDir *dir, const QString &ruta) {
    IsoDirIter *it = nullptr;
    // A folder whose children cannot be listed stays in the layout without contents, and the
    // import goes on with its siblings.
    if (iso_dir_get_children(dir, &it) < 0)
        return;
    // The nodes stay owned by the image's tree, so none is unreferenced here; only the iterator
    // has to be freed.
    IsoNode *nodo = nullptr;
    while (iso_dir_iter_next(it, &nodo) == 1) {
        const QString nombre = QString::fromUtf8(iso_node_get_name(nodo));
        const auto tipo = iso_node_get_type(nodo);
        const QDateTime fecha = QDateTime::fromSecsSinceEpoch(iso_node_get_mtime(nodo));
        // Only folders and regular files are taken over. Other node types, such as symbolic links
        // and the boot catalogue, are passed by without a message.
        if (tipo == LIBISO_DIR) {
            d.anadeImportado(ruta, nombre, true, 0, fecha);
            importaArbol(d, reinterpret_cast<IsoDir *>(nodo), DisposicionDisco::une(ruta, nombre));
        } else if (tipo == LIBISO_FILE) {
            d.anadeImportado(ruta, nombre, false, iso_file_get_size(reinterpret_cast<IsoFile *>(nodo)),
                             fecha);
        }
    }
    iso_dir_iter_free(it);
}

// The pause between two looks at the drive, used while scanning, while following a write and while
// waiting for a medium: at most about twenty looks a second.
constexpr auto kPausaVigilancia = std::chrono::milliseconds(50);

} // namespace

// Only stores its arguments. iniciaAcceso starts the libraries and fills the list of drives, and
// seleccionaUnidad opens one.
GrabadoraLibburn::GrabadoraLibburn(QString rutaManifiesto, QStringList pseudoUnidades, bool explorarUnidades)
    : m_rutaManifiesto(std::move(rutaManifiesto)), m_pseudoUnidades(std::move(pseudoUnidades)),
      m_explorar(explorarUnidades) {}

// The order matters: the thread uses m_unidad until it ends, so it is stopped and joined first,
// and cancelling a prepared write still needs the drive, which is therefore released last.
GrabadoraLibburn::~GrabadoraLibburn() {
    if (m_ocupada)
        aborta();
    esperaFin();
    descartaPreparado();
    sueltaImportada();
    suelta(false);
}

// The layout gets the address of the member, so it sees later changes of the listeners too. The
// worker thread reads m_eventos without a lock, so the listeners have to be set while no work is
// running.
void GrabadoraLibburn::fijaEventos(EventosGrabadora eventos) {
    m_eventos = std::move(eventos);
    m_disposicion.fijaEventos(&m_eventos);
}

void GrabadoraLibburn::registra(const QString &linea) const {
    if (m_eventos.log)
        m_eventos.log(linea);
}

// Returns false in every case, so that a caller can log, fill the optional error text and leave in
// one statement.
bool GrabadoraLibburn::falla(const QString &porque, QString *error) const {
    if (error)
        *error = porque;
    registra(QStringLiteral(">>> ") + porque);
    return false;
}

// Logs what the libraries queued and gives the text of the last failure.
QString GrabadoraLibburn::vaciaMensajes() {
    // Draining also keeps an old message from being taken later for the cause of another failure,
    // which is why it is called after successful steps as well. The result is empty when nothing
    // was queued.
    QString ultimo;
    char texto[BURN_MSGS_MESSAGE_LEN] = {};
    char gravedad[80] = {};
    int codigo = 0;
    int errorSistema = 0;
    while (burn_msgs_obtain(const_cast<char *>("ALL"), &codigo, texto, &errorSistema, gravedad) == 1) {
        ultimo = QString::fromLocal8Bit(texto).trimmed();
        registra(QStringLiteral(">>> ") + QString::fromLatin1(gravedad) + QStringLiteral(": ") + ultimo);
    }
    // libisofs has its own queue. It is read second, so its last message wins over libburn's when
    // both have one.
    int imagen = 0;
    while (iso_obtain_msgs(const_cast<char *>("ALL"), &codigo, &imagen, texto, gravedad) == 1) {
        ultimo = QString::fromLocal8Bit(texto).trimmed();
        registra(QStringLiteral(">>> ") + QString::fromLatin1(gravedad) + QStringLiteral(": ") + ultimo);
    }
    return ultimo;
}

bool GrabadoraLibburn::iniciaAcceso() {
    if (!iniciaBibliotecas())
        return false;
    m_iniciada = true;
    m_unidades.clear();
    if (m_explorar) {
        burn_drive_info *lista = nullptr;
        unsigned int cuantas = 0;
        // The scan goes on in the background and the call returns 0 until it has ended, so it is
        // repeated with a pause.
        while (burn_drive_scan(&lista, &cuantas) == 0)
            std::this_thread::sleep_for(kPausaVigilancia);
        for (unsigned int i = 0; i < cuantas; ++i) {
            char direccion[BURN_DRIVE_ADR_LEN] = {};
            // A drive without an address is left out, because the address is what adquiere opens.
            if (burn_drive_get_adr(&lista[i], direccion) <= 0)
                continue;
            // The address is part of the name, so two drives of the same model stay distinct;
            // seleccionaUnidad finds a drive by this exact text.
            const QString nombre =
                QStringLiteral("%1 %2 %3")
                    .arg(QString::fromLatin1(lista[i].vendor).trimmed(),
                         QString::fromLatin1(lista[i].product).trimmed(), QString::fromLocal8Bit(direccion));
            m_unidades.push_back({nombre.simplified(), QString::fromLocal8Bit(direccion)});
        }
        if (lista)
            burn_drive_info_free(lista);
    }
    // "stdio:" has six characters, so the bare prefix without a path is skipped. The whole string
    // serves as both name and address.
    for (const QString &p : m_pseudoUnidades)
        if (p.startsWith(QLatin1String("stdio:")) && p.size() > 6)
            m_unidades.push_back({p, p});
    vaciaMensajes();
    return true;
}

QStringList GrabadoraLibburn::unidades() const {
    QStringList nombres;
    for (const Unidad &u : m_unidades)
        nombres.append(u.nombre);
    return nombres;
}

// Opens the selected drive unless it is already held, so methods can call it whenever they need
// the drive. With cargar the tray is loaded too, but only when the drive is really opened: a held
// drive returns true at once.
bool GrabadoraLibburn::adquiere(bool cargar) {
    if (m_unidad && m_releer && !m_ocupada) {
        // After a write or an erase the medium is looked at afresh.
        descartaPreparado();
        sueltaImportada();
        suelta(false);
    }
    // With no drive held the flag has nothing left to ask for, since the acquisition below looks
    // at the medium anew.
    m_releer = false;
    if (m_unidad)
        return true;
    if (m_direccion.isEmpty())
        return false;
    QByteArray direccion = m_direccion.toLocal8Bit();
    // Bit 0 loads the tray; bit 6 leaves extended attributes of the files out.
    const int r = isoburn_drive_aquire(&m_info, direccion.data(), (cargar ? 1 : 0) | 64);
    if (r <= 0) {
        m_info = nullptr;
        vaciaMensajes();
        return false;
    }
    // The library gives an array, here of one drive. It stays in m_info until suelta frees it.
    m_unidad = m_info[0].drive;
    const burn_drive_info &i = m_info[0];
    m_capacidades = {};
    m_capacidades.leeCdr = i.read_cdr;
    m_capacidades.leeCdrw = i.read_cdrw;
    m_capacidades.leeDvd = i.read_dvdrom;
    m_capacidades.leeDvdr = i.read_dvdr;
    m_capacidades.leeDvdRam = i.read_dvdram;
    m_capacidades.escribeCdr = i.write_cdr;
    m_capacidades.escribeCdrw = i.write_cdrw;
    m_capacidades.escribeDvdr = i.write_dvdr;
    m_capacidades.escribeDvdRam = i.write_dvdram;
    // A "stdio:" file is written as libburn's random-access pseudo medium, which it treats like a
    // DVD-RAM; the drive information leaves that out.
    if (m_direccion.startsWith(QLatin1String("stdio:")))
        m_capacidades.leeDvdRam = m_capacidades.escribeDvdRam = true;
    m_capacidades.pruebaEscritura = i.write_simulate;
    // Underrun protection is found out by asking: it is switched on in throw-away write options,
    // and the answer tells whether the drive takes it.
    if (burn_write_opts *o = burn_write_opts_new(m_unidad)) {
        m_capacidades.proteccionUnderrun = burn_write_opts_set_underrun_proof(o, 1) > 0;
        burn_write_opts_free(o);
    }
    return true;
}

void GrabadoraLibburn::suelta(bool expulsar) {
    if (!m_unidad)
        return;
    // The drive is released before its information is freed. Both pointers are then cleared, so a
    // second call does nothing.
    isoburn_drive_release(m_unidad, expulsar ? 1 : 0);
    burn_drive_info_free(m_info);
    m_info = nullptr;
    m_unidad = nullptr;
}

bool GrabadoraLibburn::seleccionaUnidad(const QString &nombre) {
    if (m_ocupada)
        return false;
    // An unknown name returns false and leaves the present drive as it was.
    for (const Unidad &u : m_unidades) {
        if (u.nombre != nombre)
            continue;
        descartaPreparado();
        sueltaImportada();
        suelta(false);
        m_nombreUnidad = u.nombre;
        // Name and address are kept even if opening fails below, so a later adquiere can try the
        // same drive again, for example from carga.
        m_direccion = u.direccion;
        m_velocidad = 0;
        const bool bien = adquiere(true);
        if (bien)
            m_velocidad = velocidadMaximaEscritura();
        return bien;
    }
    return false;
}

int GrabadoraLibburn::velocidadMaximaLectura() const {
    // Without a drive, or with a negative figure from the library, the speed is 0.
    return m_unidad ? std::max(0, burn_drive_get_read_speed(m_unidad)) : 0;
}

int GrabadoraLibburn::velocidadMaximaEscritura() const {
    return m_unidad ? std::max(0, burn_drive_get_write_speed(m_unidad)) : 0;
}

void GrabadoraLibburn::fijaVelocidadEscritura(int factor) {
    if (!m_unidad || m_ocupada)
        return;
    const int maxima = velocidadMaximaEscritura();
    // One "x" is 176.46 kB/s here: 24 gives 4235.04, rounded to 4235. Zero or less becomes 0,
    // which libburn takes as the maximum.
    int pedida = factor <= 0 ? 0 : static_cast<int>(std::lround(factor * 176.46));
    burn_drive_set_speed(m_unidad, 0, pedida);
    // The drive has already been given the request; from here on only the figure kept in
    // m_velocidad is worked out. A request for the maximum, or one above it, becomes the known
    // maximum.
    if (pedida == 0 || (maxima > 0 && pedida > maxima))
        pedida = maxima;
    burn_speed_descriptor *mejor = nullptr;
    // Takes the listed speed that best matches the request. Without a usable descriptor the
    // limited request stands.
    if (pedida > 0 && burn_drive_get_best_speed(m_unidad, pedida, &mejor, 0) > 0 && mejor &&
        mejor->write_speed > 0)
        pedida = mejor->write_speed;
    m_velocidad = pedida;
}

// Layout

void GrabadoraLibburn::limpiaDisposicion() {
    descartaPreparado();
    sueltaImportada();
    m_disposicion.limpia();
    // From now on a burn records nothing as archived until a folder is added with soloArchivar
    // again.
    m_usaArchivar = false;
    m_sesionImportada = 0;
}

void GrabadoraLibburn::sueltaImportada() {
    // Drops only the image. The layout's imported entries and m_sesionImportada stay, and
    // preparaParaDisco uses them to read the same session again.
    if (m_importada)
        iso_image_unref(m_importada);
    m_importada = nullptr;
}

bool GrabadoraLibburn::importaSesion(int sesion, QString *error) {
    if (m_ocupada)
        return falla(QStringLiteral("La unidad está ocupada"), error);
    // Sessions count from 1 and -1 is the last. Zero means "none" in the settings, so there is
    // nothing to import for it.
    if (sesion == 0 || sesion < -1)
        return falla(QStringLiteral("No puede importarse la sesión"), error);
    descartaPreparado();
    sueltaImportada();
    suelta(false); // the session to read is chosen before the drive's image is read
    if (!adquiere(false))
        return falla(QStringLiteral("No puede abrirse la unidad ") + m_nombreUnidad, error);
    QByteArray numero = QByteArray::number(sesion);
    // Mode 0 takes the last session and ignores the number, mode 1 takes the session with that
    // number. Flag bit 1 insists on a disc with at least one session, so a blank one fails here.
    if (isoburn_set_msc1(m_unidad, sesion == -1 ? 0 : 1, numero.data(), 2) <= 0) {
        vaciaMensajes();
        return falla(QStringLiteral("No puede importarse la sesión"), error);
    }
    isoburn_read_opts *ro = nullptr;
    isoburn_ropt_new(&ro, 0);
    isoburn_ropt_set_extensions(ro, isoburn_ropt_noaaip | isoburn_ropt_noacl | isoburn_ropt_noea);
    IsoImage *imagen = nullptr;
    const int r = isoburn_read_image(m_unidad, ro, &imagen);
    isoburn_ropt_destroy(&ro, 0);
    if (r <= 0 || !imagen) {
        const QString porque = vaciaMensajes();
        return falla(QStringLiteral("No puede importarse la sesión") +
                         (porque.isEmpty() ? QString() : QStringLiteral(": ") + porque),
                     error);
    }
    // The image stays referenced because extraeArchivo and preparaParaImagen still take file
    // contents from it; the layout itself is filled with names, sizes and dates.
    m_importada = imagen;
    m_sesionImportada = sesion;
    // The layout is not cleared first: the session's tree is added to whatever it already holds.
    importaArbol(m_disposicion, iso_image_get_root(imagen), QStringLiteral("/"));
    return true;
}

bool GrabadoraLibburn::anadeCarpeta(const QString &destino, const QString &carpeta,
                                    const OpcionesCarpeta &opciones) {
    descartaPreparado();
    std::unique_ptr<ManifiestoGrabacion> manifiesto;
    if (opciones.soloArchivar) {
        // Set even if adding fails below, and kept until the layout is cleared. It makes a
        // successful burn record the files of the whole layout, not just those of this folder.
        m_usaArchivar = true;
        manifiesto = std::make_unique<ManifiestoGrabacion>(ManifiestoGrabacion::lee(m_rutaManifiesto));
    }
    m_disposicion.fijaManifiesto(manifiesto.get());
    const bool bien = m_disposicion.anadeCarpeta(destino, carpeta, opciones);
    // The manifest is only lent for this one call. The layout's pointer has to be withdrawn before
    // the local object is destroyed, or it would dangle.
    m_disposicion.fijaManifiesto(nullptr);
    return bien;
}

bool GrabadoraLibburn::anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino,
                                    bool caminoCompleto) {
    descartaPreparado();
    return m_disposicion.anadeArchivo(destino, archivo, guardarCamino, caminoCompleto);
}

void GrabadoraLibburn::descartaPreparado() {
    // A prepared write describes the layout and medium as they were, so it has to go before either
    // changes. The drive's side is cancelled first, while the disc object still exists.
    if (m_discoPreparado) {
        isoburn_cancel_prepared_write(m_unidad, nullptr, 0);
        burn_disc_free(m_discoPreparado);
        m_discoPreparado = nullptr;
    }
    // The source reads from the image, so it is cancelled and freed before the image is released.
    if (m_fuenteImagen) {
        if (m_fuenteImagen->cancel)
            m_fuenteImagen->cancel(m_fuenteImagen);
        burn_source_free(m_fuenteImagen);
        m_fuenteImagen = nullptr;
    }
    if (m_imagenFuente) {
        iso_image_unref(m_imagenFuente);
        m_imagenFuente = nullptr;
    }
    vaciaMensajes();
}

std::int64_t GrabadoraLibburn::preparaParaDisco() {
    if (m_ocupada)
        return -1;
    descartaPreparado();
    // If every imported entry has been removed from the layout, the old session is not carried on
    // and the disc is treated as blank. This is worked out before the image is dropped.
    const bool conSesion = m_sesionImportada != 0 && m_disposicion.tieneImportados();
    sueltaImportada();
    suelta(false); // the image is read again from the drive for each preparation
    if (!adquiere(false)) {
        registra(QStringLiteral(">>> No puede abrirse la unidad ") + m_nombreUnidad);
        return -1;
    }
    if (conSesion) {
        QByteArray numero = QByteArray::number(m_sesionImportada);
        if (isoburn_set_msc1(m_unidad, m_sesionImportada == -1 ? 0 : 1, numero.data(), 2) <= 0) {
            vaciaMensajes();
            registra(QStringLiteral(">>> No puede importarse la sesión"));
            return -1;
        }
    }
    isoburn_read_opts *ro = nullptr;
    isoburn_ropt_new(&ro, 0);
    // pretend_blank gives an empty image whatever the medium holds. Without it the chosen
    // session's tree is read, and the new session continues from it.
    isoburn_ropt_set_extensions(ro, isoburn_ropt_noaaip | isoburn_ropt_noacl | isoburn_ropt_noea |
                                        (conSesion ? 0 : isoburn_ropt_pretend_blank));
    IsoImage *imagen = nullptr;
    const int r = isoburn_read_image(m_unidad, ro, &imagen);
    isoburn_ropt_destroy(&ro, 0);
    if (r <= 0 || !imagen) {
        vaciaMensajes();
        return -1;
    }
    m_importada = imagen; // the drive keeps its own reference for the write
    fijaIdentificadores(imagen, m_ajustes);
    QString error;
    // No separate image is passed for the imported entries: when a session is carried on, imagen
    // is that very session, read just above.
    if (!vuelcaDisposicion(imagen, m_disposicion, nullptr, &error) ||
        !ponArranque(imagen, m_ajustes.imagenArranque, &error)) {
        registra(QStringLiteral(">>> ") + error);
        vaciaMensajes();
        return -1;
    }
    isoburn_imgen_opts *opciones = opcionesSesion(m_ajustes, false);
    burn_disc *disco = nullptr;
    const int p = opciones ? isoburn_prepare_disc(m_unidad, &disco, opciones) : 0;
    if (opciones)
        isoburn_igopt_destroy(&opciones, 0);
    if (p <= 0 || !disco) {
        vaciaMensajes();
        return -1;
    }
    // From here the disc belongs to the object, until quema hands it to the worker or
    // descartaPreparado frees it.
    m_discoPreparado = disco;
    m_sectores = burn_disc_get_sectors(disco);
    vaciaMensajes();
    return m_sectores;
}

// Builds the image without touching the drive, so an ISO file can be made with no drive selected.
std::int64_t GrabadoraLibburn::preparaParaImagen() {
    if (m_ocupada)
        return -1;
    descartaPreparado();
    IsoImage *imagen = nullptr;
    if (iso_image_new("DIVIVI", &imagen) < 0)
        return -1;
    fijaIdentificadores(imagen, m_ajustes);
    QString error;
    // This image starts empty, so the imported session is passed along as the origin of the
    // entries that came from it.
    if (!vuelcaDisposicion(imagen, m_disposicion, m_importada, &error) ||
        !ponArranque(imagen, m_ajustes.imagenArranque, &error)) {
        registra(QStringLiteral(">>> ") + error);
        iso_image_unref(imagen);
        vaciaMensajes();
        return -1;
    }
    IsoWriteOpts *opciones = opcionesImagen(m_ajustes);
    burn_source_isofs *fuenteIso = nullptr;
    // Missing options give -1, so both failures share the clean-up below.
    const int r = opciones ? iso_image_create_burn_source(imagen, opciones, &fuenteIso) : -1;
    burn::burn_source *fuente = fuenteBurn(fuenteIso);
    if (opciones)
        iso_write_opts_free(opciones);
    if (r < 0 || !fuente) {
        registra(QStringLiteral(">>> ") + textoErrorIso(r));
        iso_image_unref(imagen);
        vaciaMensajes();
        return -1;
    }
    // Image and source are kept as a pair; whoever takes them frees the source first.
    m_imagenFuente = imagen;
    m_fuenteImagen = fuente;
    // The source gives its size in bytes: 734003200 / 2048 = 358400 sectors.
    m_sectores = fuente->get_size(fuente) / 2048;
    return m_sectores;
}

// Work on the writer's thread

bool GrabadoraLibburn::preparaUnidad() {
    if (m_ocupada) {
        registra(QStringLiteral(">>> La unidad está ocupada"));
        return false;
    }
    // m_ocupada is cleared shortly before the thread really ends. It has to be joined first,
    // because assigning a new thread to a joinable std::thread ends the program.
    esperaFin();
    if (!adquiere(true)) {
        registra(QStringLiteral(">>> No puede abrirse la unidad ") + m_nombreUnidad);
        return false;
    }
    return true;
}

void GrabadoraLibburn::empiezaTrabajo(bool anotaLaDisposicion) {
    // A test write puts nothing on the disc, so it marks nothing as archived.
    m_archivadosPendientes = anotaLaDisposicion && m_usaArchivar && !m_ajustes.pruebaEscritura
                                 ? m_disposicion.origenes()
                                 : QList<QFileInfo>();
    // Each file is recorded as it stands when the burn starts (QFileInfo keeps what it read):
    // one changed while it burns differs from the record and goes on the next burn.
    for (QFileInfo &archivo : m_archivadosPendientes)
        archivo.lastModified();
    // Cleared before m_ocupada is set: aborta acts only while the writer is busy, so an abort that
    // arrives from then on is not wiped out here.
    m_abortar = false;
    {
        std::lock_guard lock(m_mutex);
        m_progreso = {};
    }
    m_ocupada = true;
}

void GrabadoraLibburn::anotaArchivados() {
    // The list is read again and added to, so the records of earlier burns stay.
    ManifiestoGrabacion manifiesto = ManifiestoGrabacion::lee(m_rutaManifiesto);
    for (const QFileInfo &archivo : std::as_const(m_archivadosPendientes))
        manifiesto.anota(archivo);
    QString error;
    // A list that cannot be saved is only logged; the burn still counts as good.
    if (!manifiesto.guarda(m_rutaManifiesto, &error))
        registra(QStringLiteral(">>> No pudo guardarse la lista de archivados: ") + error);
}

void GrabadoraLibburn::terminaEscritura(bool bien, QString error) {
    // Files are recorded only after a good burn. After a failure the pending list is dropped, so
    // the same files remain new for the next one.
    if (bien && !m_archivadosPendientes.isEmpty())
        anotaArchivados();
    m_archivadosPendientes.clear();
    // Cleared before the event, so a listener that reacts to it no longer finds the writer busy.
    m_ocupada = false;
    if (m_eventos.alTerminarEscritura)
        m_eventos.alTerminarEscritura(bien ? QString() : error);
}

void GrabadoraLibburn::vigila(Trabajo trabajo, burn_write_opts *opciones, burn_disc *disco,
                              burn::burn_source *fifo) {
    // The thread takes over opciones, disco and fifo and frees them at its end. The write or erase
    // must already have been started, because an idle drive ends the loop.
    m_hilo = std::thread([this, trabajo, opciones, disco, fifo] {
        bool avisoPista = false;
        burn_progress p{};
        for (;;) {
            const burn_drive_status estado = burn_drive_get_status(m_unidad, &p);
            {
                std::lock_guard lock(m_mutex);
                m_progreso.borrando = estado == BURN_DRIVE_ERASING || estado == BURN_DRIVE_FORMATTING;
                // A total of 0 is skipped to avoid dividing by it. Sector 4096 of 16384 gives 25
                // percent.
                if (m_progreso.borrando && p.sectors > 0)
                    m_progreso.porcentajeBorrado = std::clamp(p.sector * 100 / p.sectors, 0, 100);
                if (trabajo != Trabajo::Borrado) {
                    // Widened before multiplying: 2000000 sectors are 4096000000 bytes, more than
                    // an int holds.
                    m_progreso.bytesEscritos = std::int64_t(p.sector) * 2048;
                    m_progreso.bufferUnidadTamano = p.buffer_capacity;
                    m_progreso.bufferUnidadLibre = p.buffer_available;
                    int tamano = 0;
                    int libre = 0;
                    char *texto = nullptr;
                    // An ISO file is burned through the fifo made in quemaIso; a layout goes
                    // through the one that libisoburn made, which is asked for by drive.
                    const int r = fifo ? burn_fifo_inquire_status(fifo, &tamano, &libre, &texto)
                                       : isoburn_get_fifo_status(m_unidad, &tamano, &libre, &texto);
                    // The library tells how much is free, and the filled share is shown: 4194304
                    // bytes with 1048576 free give 75 percent.
                    if (r >= 0 && tamano > 0)
                        m_progreso.bufferSoftware =
                            static_cast<int>((std::int64_t(tamano) - libre) * 100 / tamano);
                }
            }
            // The drive keeps this state over many looks, so the flag lets the event out once. It
            // is sent outside the lock, so the listener can call progreso without blocking itself.
            if (estado == BURN_DRIVE_CLOSING_TRACK && !avisoPista) {
                avisoPista = true;
                if (m_eventos.alFinalizarPista)
                    m_eventos.alFinalizarPista();
            }
            if (estado == BURN_DRIVE_IDLE)
                break;
            std::this_thread::sleep_for(kPausaVigilancia);
        }
        // An aborted write counts as failed even if the drive reports a good end.
        const bool bien = burn_drive_wrote_well(m_unidad) > 0 && !m_abortar;
        if (trabajo == Trabajo::Quemado) {
            // On overwritable media a new session is found only once its head is put at the start
            // of the medium. After a failed or test burn that is left out, so the earlier session
            // stays the valid one.
            if (bien && !m_ajustes.pruebaEscritura)
                isoburn_activate_session(m_unidad);
            isoburn_sync_after_write(m_unidad, nullptr, 0);
        }
        // Freed only now, with the drive idle, because the write used them until its end.
        if (opciones)
            burn_write_opts_free(opciones);
        if (disco)
            burn_disc_free(disco);
        if (fifo)
            burn_source_free(fifo);
        const QString mensaje = vaciaMensajes();
        // Set before m_ocupada is cleared, so the first call that finds the writer free already
        // looks at the medium afresh.
        m_releer = true;
        {
            std::lock_guard lock(m_mutex);
            m_progreso.borrando = false;
            // The last look may have seen less than 100, so a good erase is completed here.
            if (trabajo == Trabajo::Borrado && bien)
                m_progreso.porcentajeBorrado = 100;
        }
        if (trabajo == Trabajo::Borrado) {
            m_ocupada = false;
            if (m_eventos.alTerminarBorrado)
                m_eventos.alTerminarBorrado(!bien);
            return;
        }
        QString error = mensaje;
        // The abort text takes the place of library messages, which would only tell the
        // consequences of the abort. On success terminaEscritura ignores this text.
        if (m_abortar)
            error = QStringLiteral("Grabación interrumpida");
        else if (error.isEmpty())
            error = QStringLiteral("La grabación no terminó correctamente");
        terminaEscritura(bien, error);
    });
}

// Gives write options that fit both the medium and the disc to write, or null when no write type
// does. The caller has to free them.
static burn_write_opts *opcionesEscritura(burn_drive *unidad, const AjustesGrabadora &a, burn_disc *disco,
                                          bool multi) {
    burn_write_opts *o = burn_write_opts_new(unidad);
    if (!o)
        return nullptr;
    burn_write_opts_set_perform_opc(o, a.hacerOpc ? 1 : 0);
    burn_write_opts_set_underrun_proof(o, a.proteccionUnderrun ? 1 : 0);
    burn_write_opts_set_simulate(o, a.pruebaEscritura ? 1 : 0);
    burn_write_opts_set_multi(o, multi && !a.cerrarDisco ? 1 : 0);
    char razones[BURN_REASONS_LEN] = {};
    if (burn_write_opts_auto_write_type(o, disco, razones, 0) != BURN_WRITE_NONE)
        return o;
    // Overwritable media and files take no open session: libisoburn keeps their sessions.
    burn_write_opts_set_multi(o, 0);
    // Only a multi-session request is tried again; without one, the first attempt already had
    // multi off.
    if (multi && burn_write_opts_auto_write_type(o, disco, razones, 0) != BURN_WRITE_NONE)
        return o;
    burn_write_opts_free(o);
    return nullptr;
}

bool GrabadoraLibburn::quema() {
    if (!preparaUnidad())
        return false;
    // The layout may have been prepared earlier to learn its size. Otherwise it is done here,
    // which reopens the drive, so m_unidad is used only after this line.
    if (!m_discoPreparado && preparaParaDisco() < 0)
        return false;
    burn_write_opts *opciones = opcionesEscritura(m_unidad, m_ajustes, m_discoPreparado, true);
    if (!opciones) {
        registra(QStringLiteral(">>> ") + vaciaMensajes());
        return false;
    }
    // The disc passes to the worker. Clearing the member keeps descartaPreparado from cancelling a
    // write that is running.
    burn_disc *disco = m_discoPreparado;
    m_discoPreparado = nullptr;
    // Progress and flags are reset before the write starts, so nothing from the new job is lost.
    empiezaTrabajo(true);
    isoburn_disc_write(opciones, disco);
    vigila(Trabajo::Quemado, opciones, disco, nullptr);
    return true;
}

bool GrabadoraLibburn::construyeIso(const QString &fichero,
                                    bool /*rapido: the image is written the same way*/) {
    if (m_ocupada) {
        registra(QStringLiteral(">>> La unidad está ocupada"));
        return false;
    }
    // As in preparaUnidad, the finished thread is joined before m_hilo is used again; the drive
    // itself is not needed here.
    esperaFin();
    if (!m_fuenteImagen && preparaParaImagen() < 0)
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so an existing file of
    // that name survives a failed build. The thread shares it because it cannot be copied.
    auto salida = std::make_shared<QSaveFile>(fichero);
    if (!salida->open(QIODevice::WriteOnly)) {
        registra(QStringLiteral(">>> No puede crearse ") + fichero + QStringLiteral(": ") +
                 salida->errorString());
        return false;
    }
    // Taken over only once the file is open: if opening fails, the prepared image stays and can be
    // used for another name.
    burn::burn_source *fuente = m_fuenteImagen;
    IsoImage *imagen = m_imagenFuente;
    m_fuenteImagen = nullptr;
    m_imagenFuente = nullptr;
    // The image is not on a disc yet: only a burn marks files as archived.
    empiezaTrabajo(false);
    m_hilo = std::thread([this, fuente, imagen, salida] {
        // A sector at a time: a read asking for more than is left gets nothing.
        QByteArray bloque(2048, Qt::Uninitialized);
        QString error;
        const std::int64_t esperados = fuente->get_size(fuente);
        std::int64_t escritos = 0;
        for (;;) {
            // Checked before each sector, so an abort takes effect after one sector at most, apart
            // from the time a read or write takes.
            if (m_abortar) {
                error = QStringLiteral("Grabación interrumpida");
                if (fuente->cancel)
                    fuente->cancel(fuente);
                break;
            }
            auto *datos = reinterpret_cast<unsigned char *>(bloque.data());
            // A source that has read_xt is read through it, since read may then be null.
            const int leidos = fuente->read_xt ? fuente->read_xt(fuente, datos, bloque.size())
                                               : fuente->read(fuente, datos, bloque.size());
            if (leidos < 0) {
                error = vaciaMensajes();
                if (error.isEmpty())
                    error = QStringLiteral("No pudo generarse la imagen");
                break;
            }
            if (leidos == 0)
                break;
            if (salida->write(bloque.constData(), leidos) != leidos) {
                error = salida->errorString();
                if (fuente->cancel)
                    fuente->cancel(fuente);
                break;
            }
            escritos += leidos;
            // Held just for the counter: reading and writing go on outside the lock, so progreso
            // does not wait for them.
            std::lock_guard lock(m_mutex);
            m_progreso.bytesEscritos += leidos;
        }
        // The image's writer may stop on an error with a plain end of data.
        if (error.isEmpty() && escritos != esperados) {
            error = vaciaMensajes();
            if (error.isEmpty())
                error = QStringLiteral("No pudo generarse la imagen");
        }
        // Only a complete image reaches its final name.
        if (error.isEmpty() && !salida->commit())
            error = salida->errorString();
        if (!error.isEmpty())
            salida->cancelWriting();
        burn_source_free(fuente);
        iso_image_unref(imagen);
        vaciaMensajes();
        terminaEscritura(error.isEmpty(), error);
    });
    return true;
}

bool GrabadoraLibburn::quemaIso(const QString &fichero) {
    if (!preparaUnidad())
        return false;
    descartaPreparado();
    const QByteArray ruta = QFile::encodeName(fichero);
    burn::burn_source *archivo = burn_file_source_new(ruta.constData(), nullptr);
    if (!archivo) {
        registra(QStringLiteral(">>> No puede abrirse ") + fichero);
        vaciaMensajes();
        return false;
    }
    // The cache setting in 2048-byte pieces, 32 (64 kB) at least: 4194304 bytes give 2048 pieces.
    const int trozos = static_cast<int>(std::max<std::int64_t>(m_ajustes.tamanoCache / 2048, 32));
    burn::burn_source *fifo = burn_fifo_source_new(archivo, 2048, trozos, 0);
    burn_source_free(archivo); // the fifo holds it
    burn_disc *disco = burn_disc_create();
    burn_session *sesion = burn_session_create();
    burn_disc_add_session(disco, sesion, BURN_POS_END);
    burn_track *pista = burn_track_create();
    // No offset and no tail; the 1 pads an incomplete last sector.
    burn_track_define_data(pista, 0, 0, 1, BURN_MODE1);
    burn_track_set_source(pista, fifo);
    burn_session_add_track(sesion, pista, BURN_POS_END);
    // These calls drop only the local references: the disc holds the session and the session holds
    // the track.
    burn_track_free(pista);
    burn_session_free(sesion);
    // Without multi, so an ISO file is always written as a closed disc, whatever cerrarDisco says.
    burn_write_opts *opciones = opcionesEscritura(m_unidad, m_ajustes, disco, false);
    if (!fifo || !opciones) {
        registra(QStringLiteral(">>> ") + vaciaMensajes());
        burn_disc_free(disco);
        if (fifo)
            burn_source_free(fifo);
        return false;
    }
    m_sectores = QFileInfo(fichero).size() / 2048;
    // The file's contents are not the layout, so nothing is recorded as archived.
    empiezaTrabajo(false);
    burn_disc_write(opciones, disco);
    vigila(Trabajo::QuemadoIso, opciones, disco, fifo);
    return true;
}

bool GrabadoraLibburn::borradoRapido() {
    if (!preparaUnidad())
        return false;
    descartaPreparado();
    // The imported image reads from the medium that is about to be erased.
    sueltaImportada();
    if (!isoburn_disc_erasable(m_unidad)) {
        registra(QStringLiteral(">>> Disco no puede ser borrado"));
        return false;
    }
    empiezaTrabajo(false);
    isoburn_disc_erase(m_unidad, 1);
    vigila(Trabajo::Borrado, nullptr, nullptr, nullptr);
    return true;
}

void GrabadoraLibburn::aborta() {
    if (!m_ocupada)
        return;
    // The flag is set before the drive is told to stop, so the worker finds it when the drive
    // turns idle. This call does not wait: the end is told through the usual event.
    m_abortar = true;
    if (m_unidad)
        burn_drive_cancel(m_unidad);
}

void GrabadoraLibburn::esperaFin() {
    // A thread cannot join itself, so a call from a listener on the worker is passed over. Such a
    // listener must hand any new work to another thread, because m_hilo is still joinable.
    if (m_hilo.joinable() && m_hilo.get_id() != std::this_thread::get_id())
        m_hilo.join();
}

ProgresoGrabacion GrabadoraLibburn::progreso() const {
    std::lock_guard lock(m_mutex);
    return m_progreso;
}

// Drive commands

bool GrabadoraLibburn::unidadPreparada(int espera) {
    // The interval goes unused in the method called, so this is the same wait with the same limit.
    return esperaUnidadPreparada(espera, espera);
}

bool GrabadoraLibburn::esperaUnidadPreparada(int espera, int /*intervalo: polled more often here*/) {
    if (m_ocupada || m_direccion.isEmpty())
        return false;
    esperaFin();
    const QDeadlineTimer limite(espera);
    for (;;) {
        if (adquiere(false)) {
            const burn_disc_status estado = isoburn_disc_get_status(m_unidad);
            // A blank disc counts as ready; only a missing or not yet readable medium keeps the
            // wait going.
            if (estado != BURN_DISC_UNREADY && estado != BURN_DISC_EMPTY)
                return true;
        }
        // Tested after the look at the drive, so a time-out of 0 still checks once.
        if (limite.hasExpired())
            return false;
        std::this_thread::sleep_for(kPausaVigilancia);
        // Released so that the next round opens the drive again and sees a medium put in
        // meanwhile; a held drive would keep its old state.
        suelta(false);
    }
}

// libburn synchronises the drive's cache at the end of every write and locks the tray only while
// it holds the drive, so these two only say whether there is a drive.
bool GrabadoraLibburn::sincronizaCache(int /*espera*/) {
    return !m_ocupada && (m_unidad || adquiere(false));
}

bool GrabadoraLibburn::permiteRetirarMedio() {
    return !m_ocupada && (m_unidad || adquiere(false));
}

bool GrabadoraLibburn::expulsa() {
    if (m_ocupada)
        return false;
    esperaFin();
    // Only a held drive can be ejected, so it is opened first if necessary.
    if (!adquiere(false))
        return false;
    descartaPreparado();
    sueltaImportada();
    suelta(true);
    return true;
}

bool GrabadoraLibburn::carga() {
    if (m_ocupada)
        return false;
    esperaFin();
    // A held drive makes adquiere return at once without loading the tray, so it is let go first.
    suelta(false);
    return adquiere(true);
}

// Disc information

GrabadoraLibburn::Toc GrabadoraLibburn::leeToc() {
    // Read again for each request. Without a drive or a readable disc the result has no tracks and
    // no sectors.
    Toc toc;
    if (!m_unidad)
        return toc;
    isoburn_toc_disc *disco = isoburn_toc_drive_get_disc(m_unidad);
    if (!disco)
        return toc;
    toc.sectores = std::max(0, isoburn_toc_disc_get_sectors(disco));
    int sesiones = 0;
    isoburn_toc_session **lista = isoburn_toc_disc_get_sessions(disco, &sesiones);
    for (int s = 0; s < sesiones; ++s) {
        int pistas = 0;
        isoburn_toc_track **tl = isoburn_toc_session_get_tracks(lista[s], &pistas);
        for (int t = 0; t < pistas; ++t) {
            burn_toc_entry e{};
            isoburn_toc_track_get_entry(tl[t], &e);
            // Tracks are numbered through all the sessions in order: two sessions of one track
            // each give tracks 1 and 2.
            toc.pistas.push_back(entradaDe(static_cast<int>(toc.pistas.size()) + 1, e));
        }
        // Each session has a lead-out, but only the last one's marks where the free space starts.
        if (s == sesiones - 1) {
            burn_toc_entry e{};
            isoburn_toc_session_get_leadout_entry(lista[s], &e);
            toc.final = entradaDe(kPistaFinal, e);
        }
    }
    isoburn_toc_disc_free(disco);
    return toc;
}

std::optional<InformacionDisco> GrabadoraLibburn::informacionDisco() {
    if (m_ocupada || !adquiere(false))
        return std::nullopt;
    const burn_disc_status estado = isoburn_disc_get_status(m_unidad);
    if (estado == BURN_DISC_UNREADY || estado == BURN_DISC_EMPTY)
        return std::nullopt;
    InformacionDisco info;
    int perfil = 0;
    char nombre[80] = {};
    if (burn_disc_get_profile(m_unidad, &perfil, nombre) > 0)
        info.medio = medioDePerfil(perfil);
    info.borrable = isoburn_disc_erasable(m_unidad) > 0;
    const Toc toc = leeToc();
    info.bloquesUsados = toc.sectores;
    // The library gives bytes; a negative figure counts as no space.
    info.bloquesLibres = std::max<off_t>(0, burn_disc_available_space(m_unidad, nullptr)) / 2048;
    // The capacity is a sum, not a figure read from the disc: on a closed disc with nothing free
    // it equals the used blocks.
    info.capacidadBloques = info.bloquesUsados + info.bloquesLibres;
    // Numbering starts at 1, so 0 in both fields means that there are no tracks.
    info.primeraPista = toc.pistas.empty() ? 0 : 1;
    info.ultimaPista = static_cast<int>(toc.pistas.size());
    vaciaMensajes();
    return info;
}

std::optional<EntradaToc> GrabadoraLibburn::entradaToc(int pista) {
    if (m_ocupada || !adquiere(false))
        return std::nullopt;
    const Toc toc = leeToc();
    // Tested before the range, since 170 would otherwise be taken for a track beyond the last.
    if (pista == kPistaFinal)
        return toc.final;
    if (pista < 1 || pista > static_cast<int>(toc.pistas.size()))
        return std::nullopt;
    return toc.pistas[static_cast<std::size_t>(pista - 1)];
}

std::optional<QByteArray> GrabadoraLibburn::leeSector(std::int64_t sector) {
    if (m_ocupada || sector < 0 || !adquiere(false))
        return std::nullopt;
    QByteArray datos(2048, '\0');
    off_t leidos = 0;
    // Position and length are in bytes: sector 16 starts at 32768. Flag bit 1 keeps a read error
    // out of the messages, as the empty result already tells it.
    const int r = burn_read_data(m_unidad, static_cast<off_t>(sector) * 2048, datos.data(), 2048, &leidos, 2);
    vaciaMensajes();
    // A short read counts as a failure, so a caller gets 2048 real bytes or nothing.
    if (r <= 0 || leidos != 2048)
        return std::nullopt;
    return datos;
}

std::int64_t GrabadoraLibburn::tamanoVolumenSesion(int pista) {
    // This also opens the drive, so m_unidad can be used once an entry has come back.
    const auto entrada = entradaToc(pista);
    if (!entrada)
        return 0;
    int bloques = 0;
    const int r = isoburn_read_iso_head(m_unidad, static_cast<int>(entrada->direccion), &bloques, nullptr, 0);
    vaciaMensajes();
    // A session without a readable ISO header gives 0 instead of an error.
    return r > 0 ? bloques : 0;
}

bool GrabadoraLibburn::extraeArchivo(const QString &ruta, const QString &destino, QString *error) {
    if (m_ocupada)
        return falla(QStringLiteral("La unidad está ocupada"), error);
    // The file is taken from the imported image, not from the layout, so a session has to be
    // imported and still held.
    if (!m_importada)
        return falla(QStringLiteral("No hay una sesión importada"), error);
    const QString rutaIso = DisposicionDisco::une(QStringLiteral("/"), ruta);
    IsoNode *nodo = nullptr;
    if (iso_tree_path_to_node(m_importada, rutaIso.toUtf8().constData(), &nodo) != 1 || !nodo ||
        iso_node_get_type(nodo) != LIBISO_FILE)
        return falla(QStringLiteral("No existe el archivo ") + ruta, error);
    IsoStream *flujo = iso_file_get_stream(reinterpret_cast<IsoFile *>(nodo));
    if (iso_stream_open(flujo) < 0)
        return falla(QStringLiteral("No puede leerse ") + ruta, error);
    QSaveFile salida(destino);
    bool bien = salida.open(QIODevice::WriteOnly);
    QByteArray bloque(64 * 1024, Qt::Uninitialized);
    while (bien) {
        const int leidos = iso_stream_read(flujo, bloque.data(), static_cast<size_t>(bloque.size()));
        // A negative count is a read error and spoils the copy; 0 is the normal end of the file.
        if (leidos < 0)
            bien = false;
        if (leidos <= 0)
            break;
        bien = salida.write(bloque.constData(), leidos) == leidos;
    }
    iso_stream_close(flujo);
    vaciaMensajes();
    // The commit is tried only after a full copy, so a broken extraction does not replace a file
    // already at destino.
    if (!bien || !salida.commit())
        return falla(
            QStringLiteral("No pudo extraerse ") + ruta + QStringLiteral(": ") + salida.errorString(), error);
    return true;
}
