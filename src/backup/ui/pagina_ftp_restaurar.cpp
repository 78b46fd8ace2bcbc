/*
 * Lists a remote FTP folder in a grid and downloads the files the user selects there. Each button
 * copies what it needs out of the widgets and passes a job to lanza, which runs it on a worker
 * thread, one at a time. The job calls m_recuperacion, whose reports are sent back to the page's
 * thread before they touch a widget or emit a signal. Both buttons stay disabled while a worker
 * runs or the surrounding window says it is busy.
 */
#include "backup/ui/pagina_ftp_restaurar.h"

#include "backup/ui/espera_hilo.h"
#include "backup/ui/pagina_copia.h"
#include "core/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives an empty path when the temporary folder could not be created.
QString rutaListado(const CarpetaTemporal &temporal) {
    return temporal.isValid() ? temporal.filePath(QStringLiteral("ftpdir.txt")) : QString();
}

} // namespace

// The listing path is taken from m_temporal while m_recuperacion is being built, so m_temporal has
// to be declared before it in the class.
PaginaFtpRestaurar::PaginaFtpRestaurar(QString carpetaTrabajo, QWidget *parent)
    : QWidget(parent), m_recuperacion(rutaListado(m_temporal), std::move(carpetaTrabajo)) {
    setObjectName(QStringLiteral("ftpRestaurar"));

    auto *servidor = new QGroupBox(QStringLiteral(" configuración servidor "), this);
    m_host = campo("hostnameedit", servidor);
    m_usuario = campo("usernameeditftp", servidor);
    m_directorio = campo("initialdiredit", servidor);
    m_clave = campo("passwordeditftp", servidor);
    m_clave->setEchoMode(QLineEdit::Password);
    m_conectar = new QPushButton(QStringLiteral("&Connectar"), servidor);
    m_conectar->setObjectName(QStringLiteral("ConnectBut"));
    auto *filas = new QFormLayout(servidor);
    filas->addRow(QStringLiteral(" Servidor ftp"), m_host);
    filas->addRow(QStringLiteral("Usuario"), m_usuario);
    filas->addRow(QStringLiteral("Directorio remoto"), m_directorio);
    filas->addRow(QStringLiteral("Contraseña"), m_clave);
    m_sinTls = casillaSinCifrado("sintlsftpr", servidor, filas);
    filas->addRow(QString(), m_conectar);

    m_rejilla = new QTableWidget(1, 3, this);
    m_rejilla->setObjectName(QStringLiteral("StringGrid1"));
    m_rejilla->setHorizontalHeaderLabels({QStringLiteral("Nombre   "), QStringLiteral("Tamaño   "), QStringLiteral("Fecha Hora")});
    const int anchos[] = {150, 64, 80};
    for (int c = 0; c < 3; ++c)
        m_rejilla->setColumnWidth(c, anchos[c]);
    m_rejilla->verticalHeader()->hide();
    // Row height follows the font: a 16-pixel font height gives rows of 22.
    m_rejilla->verticalHeader()->setDefaultSectionSize(m_rejilla->fontMetrics().height() + 6);
    m_rejilla->setWordWrap(false);
    // The date takes the room the grid has beyond its design widths.
    m_rejilla->horizontalHeader()->setStretchLastSection(true);
    m_rejilla->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // DownloadButClick depends on whole-row selection, because selectedRows returns only rows
    // selected in every column.
    m_rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rejilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_carpetaRemota = campo("RemoteDirEdit", this);
    m_descargar = new QPushButton(QStringLiteral("<== &Descargar"), this);
    m_descargar->setObjectName(QStringLiteral("DownloadBut"));

    auto *remoto = new QVBoxLayout;
    remoto->addWidget(m_carpetaRemota);
    remoto->addWidget(m_rejilla, 1);
    remoto->addWidget(m_descargar, 0, Qt::AlignLeft);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(servidor);
    fila->addLayout(remoto, 1);

    connect(m_conectar, &QPushButton::clicked, this, &PaginaFtpRestaurar::ConnectButClick);
    connect(m_descargar, &QPushButton::clicked, this, &PaginaFtpRestaurar::DownloadButClick);

    // The retrieval's reports come from the worker: lines queued, the error box waits for the user.
    auto enPagina = [this](auto &&f) { QMetaObject::invokeMethod(this, std::forward<decltype(f)>(f), Qt::QueuedConnection); };
    // The callbacks are set here, before any worker can exist, so no job runs without them. Each
    // queued one copies its argument, since the reference it receives may be gone by the time the
    // page handles the event.
    AvisosRecuperacion &a = m_recuperacion.avisos;
    a.linea = [=](const QString &l) { enPagina([this, l] { emit lineaRestaurar(l); }); };
    a.lineaCopia = [=](const QString &l) { enPagina([this, l] { emit lineaCopia(l); }); };
    a.carpetaRemota = [=](const QString &c) { enPagina([this, c] { m_carpetaRemota->setText(c); }); };
    a.listado = [=](const std::optional<QList<EntradaListado>> &f) { enPagina([this, f] { ParseDir(f); }); };
    // Blocks the worker until the message box is closed. It must be called only from the worker,
    // as a blocking queued call to the caller's own thread deadlocks. Likewise, the page's thread
    // has to keep handling events while it waits for a worker that may report an error.
    a.error = [this](const QString &texto) {
        QMetaObject::invokeMethod(this, [texto] { mensajeError(texto); }, Qt::BlockingQueuedConnection);
    };
}

// The job uses this page and m_recuperacion, so the worker has to end before the members are
// destroyed: first ask it to stop, then wait.
PaginaFtpRestaurar::~PaginaFtpRestaurar() {
    if (enCurso()) {
        // The window that hears the signals may be going away already.
        disconnect(this, nullptr, nullptr, nullptr);
        m_recuperacion.parar();
        espera();
    }
}

// Checking the box here also shows or hides its warning through the toggled signal.
void PaginaFtpRestaurar::pon(const AjustesCopia::FtpRestaurar &ajustes) {
    m_host->setText(ajustes.host);
    m_usuario->setText(ajustes.usuario);
    m_directorio->setText(ajustes.directorio);
    m_clave->setText(ajustes.clave);
    m_sinTls->setChecked(ajustes.sinTls);
}

// The values are matched by position, so their order must follow the fields of FtpRestaurar.
AjustesCopia::FtpRestaurar PaginaFtpRestaurar::ajustes() const {
    return {m_host->text(), m_usuario->text(), m_directorio->text(), m_clave->text(), m_sinTls->isChecked()};
}

// Before the first job m_hilo is null. A finished thread object is kept until the next lanza, so
// the pointer alone does not mean that work is running.
bool PaginaFtpRestaurar::enCurso() const { return m_hilo && !m_hilo->isFinished(); }

void PaginaFtpRestaurar::espera() { esperaHilo(m_hilo); }

// Asks the retrieval to stop; follow it with espera when the worker must have ended, as the
// destructor does.
void PaginaFtpRestaurar::parar() { m_recuperacion.parar(); }

// Tells the page about work elsewhere in the window, kept apart from its own worker so that the
// end of one does not enable the buttons during the other.
void PaginaFtpRestaurar::ventanaOcupada(bool ocupada) {
    m_ventanaOcupada = ocupada;
    habilitaBotones();
}

void PaginaFtpRestaurar::habilitaBotones() {
    const bool libre = !enCurso() && !m_ventanaOcupada;
    m_conectar->setEnabled(libre);
    m_descargar->setEnabled(libre);
}

// Callers must check enCurso first, because deleting a running QThread is fatal. trabajo runs on
// the worker and must not touch widgets; alTerminar runs on the page's thread and may be empty.
void PaginaFtpRestaurar::lanza(std::function<void()> trabajo, std::function<void()> alTerminar) {
    delete m_hilo;
    m_hilo = QThread::create(std::move(trabajo));
    m_hilo->setParent(this);
    // Connected before the start: a quick request may end before the next line.
    connect(m_hilo, &QThread::finished, this, [this, alTerminar = std::move(alTerminar)] {
        if (alTerminar)
            alTerminar();
        emit trabajoEnCurso(false);
        habilitaBotones();
    });
    m_hilo->start();
    habilitaBotones();
    emit trabajoEnCurso(true);
}

// The guard repeats the button state, so a direct call cannot start a second job either.
void PaginaFtpRestaurar::ConnectButClick() {
    if (enCurso() || m_ventanaOcupada)
        return;
    m_rejilla->setRowCount(0);
    emit limpiaRegistro();
    emit lineaRestaurar(QStringLiteral("Connectando a ") + m_host->text() + QStringLiteral(" ..."));
    // Override cursors stack, so this one needs exactly one restore, done when the worker
    // finishes, whatever the result.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The fields are read here, on the page's thread, and the job gets copies; later edits do not
    // affect a connection under way.
    DatosConexionFtp datos = conexionDe(m_host->text(), m_usuario->text(), m_clave->text());
    datos.sinTls = m_sinTls->isChecked();
    const QString carpeta = m_directorio->text();
    lanza([this, datos, carpeta] { m_recuperacion.conectar(datos, carpeta); }, [] { QApplication::restoreOverrideCursor(); });
}

// No value leaves the grid without rows, while an empty list leaves one blank row: max(1, 0) is 1.
// Three entries give three rows.
void PaginaFtpRestaurar::ParseDir(const std::optional<QList<EntradaListado>> &filas) {
    m_rejilla->setRowCount(0);
    if (!filas)
        return;
    m_rejilla->setRowCount(std::max<int>(1, static_cast<int>(filas->size())));
    for (int r = 0; r < filas->size(); ++r) {
        const EntradaListado &e = filas->at(r);
        const QString textos[] = {e.nombre, e.tamano, e.fecha};
        // The table takes ownership of each item, and setRowCount(0) deletes them before the next
        // listing.
        for (int c = 0; c < 3; ++c)
            m_rejilla->setItem(r, c, new QTableWidgetItem(textos[c]));
    }
    window()->raise();
    window()->activateWindow();
}

void PaginaFtpRestaurar::DownloadButClick() {
    if (enCurso() || m_ventanaOcupada)
        return;
    QList<int> filas;
    for (const QModelIndex &indice : m_rejilla->selectionModel()->selectedRows())
        filas << indice.row();
    // Selected rows may arrive in the order they were clicked; rows 4, 1, 2 become 1, 2, 4, so
    // files are requested in grid order.
    std::sort(filas.begin(), filas.end());
    QStringList nombres;
    for (int fila : filas)
        if (const QTableWidgetItem *celda = m_rejilla->item(fila, 0); celda && !celda->text().isEmpty())
            nombres << celda->text();
    if (nombres.isEmpty())
        return;
    // The folder comes from the editable field as it stands at the click, not from the listing
    // that filled the grid.
    const QString carpeta = m_carpetaRemota->text();
    lanza([this, carpeta, nombres] { m_recuperacion.descargar(carpeta, nombres); });
}
