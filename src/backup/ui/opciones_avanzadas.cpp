/*
 * Edits the burning options in a dialog that works on its own copy, m_opciones. carga() takes the
 * copy and fills the widgets, the user changes them, and accept() writes the widgets back and
 * works out the session to import, which the getters then give out. Cancelling leaves m_opciones
 * as carga() set it, and the session number of the last OK. Fields with no widget here, such as
 * guardarCamino, come back as they were loaded.
 */
#include "backup/ui/opciones_avanzadas.h"

#include "backup/grabacion_textos.h"
#include "core/message_service.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::int64_t unMega = 1048576;

QCheckBox *casilla(const char *nombre, const QString &texto, QWidget *parent) {
    auto *c = new QCheckBox(texto, parent);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

} // namespace

// Gives the one existing file picked, or an empty string on cancel, which arranqueCambiado takes
// as no image chosen.
QString eligeImagenArranqueConDialogo(QWidget *parent, const QString &actual) {
    QFileDialog dialogo(parent, QStringLiteral("Arranque"), actual);
    dialogo.setNameFilters({QStringLiteral("All Image Files (*.IMG *.IMA *.BIN *.img *.ima *.bin)"),
                            QStringLiteral("All Files (*)")});
    dialogo.setDefaultSuffix(QStringLiteral("Img"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

TfrmSettings::TfrmSettings(QWidget *parent) : QDialog(parent), eligeImagenArranque(eligeImagenArranqueConDialogo) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Opciones avanzadas"));

    m_joliet = casilla("cJoliet", QStringLiteral("Sistema de archivos Joliet"), this);
    m_joliet->setToolTip(QStringLiteral("Long File Name"));
    m_isoRapido = casilla("cQuickSave", QStringLiteral("Guardar rapido.ISO"), this);
    m_cerrarDisco = casilla("cCloseDisc", QStringLiteral("Cerrar disco (Finalizar)"), this);
    m_prueba = casilla("cTestWrite", QStringLiteral("Prueba de escritura"), this);
    m_opc = casilla("cOPC", QStringLiteral("Hacer un OPC"), this);
    m_arranque = casilla("cBoot", QStringLiteral("Arranque"), this);
    m_imagen = new QLabel(this);
    m_imagen->setObjectName(QStringLiteral("Label2"));
    m_importar = casilla("cImportSession", QStringLiteral("Importar sessión"), this);
    m_sesion = new QLineEdit(QStringLiteral("0"), this);
    m_sesion->setObjectName(QStringLiteral("eSession"));
    m_sesion->setToolTip(QStringLiteral("Session Number to Import; for Last Session enter -1"));
    m_sesion->setEnabled(false);
    m_archivar = casilla("cArchive", QStringLiteral("Archivar"), this);
    m_underrun = casilla("cUnderrun", QStringLiteral("Protección Underrun"), this);
    m_expulsar = casilla("cEject", QStringLiteral("Sacar disco despúes de escribir/borrar"), this);
    m_mostrar = casilla("cShowFiles", QStringLiteral("Visualizar archivos antes de quemar"), this);
    m_volumen = new QLineEdit(QStringLiteral("divivi de seguridad"), this);
    m_volumen->setObjectName(QStringLiteral("eVolLabel"));
    m_volumen->setMaxLength(16);
    m_tamanoCache = new QSlider(Qt::Horizontal, this);
    m_tamanoCache->setObjectName(QStringLiteral("sCacheSize"));
    m_tamanoCache->setRange(2, 64);
    m_tamanoCache->setTickInterval(4);
    m_tamanoCache->setTickPosition(QSlider::TicksBelow);
    m_cache = new QLabel(this);
    m_cache->setObjectName(QStringLiteral("lCacheSize"));

    connect(m_importar, &QCheckBox::toggled, m_sesion, &QWidget::setEnabled);
    // clicked comes from the user, whereas toggled would also fire for setChecked(): carga() would
    // then open the file chooser whenever it switched the boot box on.
    connect(m_arranque, &QCheckBox::clicked, this, &TfrmSettings::arranqueCambiado);
    connect(m_tamanoCache, &QSlider::valueChanged, this, &TfrmSettings::muestraCache);

    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bOK"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    botones->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bCancel"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *rejilla = new QGridLayout;
    rejilla->addWidget(m_joliet, 0, 0);
    rejilla->addWidget(m_isoRapido, 1, 0);
    rejilla->addWidget(m_cerrarDisco, 2, 0);
    rejilla->addWidget(m_prueba, 3, 0);
    rejilla->addWidget(m_opc, 4, 0);
    rejilla->addWidget(m_archivar, 5, 0);
    rejilla->addWidget(m_underrun, 6, 0);
    auto *volumen = new QFormLayout;
    volumen->addRow(QStringLiteral("Etiqueta\nvolumen"), m_volumen);
    rejilla->addLayout(volumen, 0, 1);
    rejilla->addWidget(m_arranque, 1, 1);
    rejilla->addWidget(m_imagen, 2, 1);
    auto *sesion = new QHBoxLayout;
    sesion->addWidget(m_importar);
    sesion->addWidget(m_sesion);
    rejilla->addLayout(sesion, 3, 1);
    rejilla->addWidget(m_expulsar, 4, 1);
    rejilla->addWidget(m_mostrar, 5, 1);
    auto *cache = new QHBoxLayout;
    cache->addWidget(new QLabel(QStringLiteral("Cache"), this));
    cache->addWidget(m_tamanoCache, 1);
    cache->addWidget(m_cache);

    auto *columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addLayout(cache);
    columna->addWidget(botones);
    // The slider moved to its minimum, 2, before valueChanged was connected, so the label needs
    // this first text.
    muestraCache(m_tamanoCache->value());
}

void TfrmSettings::carga(const OpcionesGrabacion &o, bool underrunDisponible) {
    m_opciones = o;
    m_joliet->setChecked(o.kit.joliet);
    m_isoRapido->setChecked(o.isoRapido);
    m_cerrarDisco->setChecked(o.kit.cerrarDisco);
    // Sixteen characters are what can be typed; a longer label already set (the default one has 19)
    // is shown and kept whole rather than cut.
    m_volumen->setMaxLength(std::max<int>(16, static_cast<int>(o.kit.volumen.size())));
    m_volumen->setText(o.kit.volumen);
    m_prueba->setChecked(o.kit.pruebaEscritura);
    m_opc->setChecked(o.kit.hacerOpc);
    m_arranque->setChecked(o.arranque);
    m_imagen->setText(o.kit.imagenArranque);
    m_importar->setChecked(o.importarSesion);
    // setChecked() emits toggled only when the state changes, so the field is set explicitly
    // instead of relying on the connection.
    m_sesion->setEnabled(o.importarSesion);
    m_sesion->setText(o.textoSesion);
    m_archivar->setChecked(o.archivar);
    m_underrun->setChecked(o.kit.proteccionUnderrun);
    // Without drive support the box is disabled but keeps its check mark, which accept() still
    // writes back.
    m_underrun->setEnabled(underrunDisponible);
    m_expulsar->setChecked(o.expulsar);
    m_mostrar->setChecked(o.mostrarArchivos);
    // The option is in bytes and the slider in whole megabytes: 4194304 / 1048576 gives 4, while 0
    // is raised to 2 and 100 MB lowered to 64. After OK the stored size is therefore a multiple of
    // 1048576 within that range.
    m_tamanoCache->setValue(static_cast<int>(std::clamp<std::int64_t>(o.kit.tamanoCache / unMega, 2, 64)));
    // valueChanged is not sent when the value stays the same, hence the direct call.
    muestraCache(m_tamanoCache->value());
}

void TfrmSettings::muestraCache(int megas) { m_cache->setText(QStringLiteral("%1 MB").arg(megas, 2)); }

// Asks for an image when the user checks the box. Unchecking keeps the path in the label, so the
// next chooser starts from it.
void TfrmSettings::arranqueCambiado(bool marcado) {
    if (!marcado)
        return;
    // An unset chooser counts as a cancelled one: the box goes back to unchecked and the earlier
    // path stays in the label.
    const QString imagen = eligeImagenArranque ? eligeImagenArranque(this, m_imagen->text()) : QString();
    if (imagen.isEmpty())
        m_arranque->setChecked(false);
    else
        m_imagen->setText(imagen);
}

void TfrmSettings::accept() {
    OpcionesGrabacion &o = m_opciones;
    o.kit.joliet = m_joliet->isChecked();
    o.isoRapido = m_isoRapido->isChecked();
    o.kit.cerrarDisco = m_cerrarDisco->isChecked();
    o.kit.volumen = m_volumen->text();
    o.kit.pruebaEscritura = m_prueba->isChecked();
    o.kit.hacerOpc = m_opc->isChecked();
    o.arranque = m_arranque->isChecked();
    o.kit.imagenArranque = m_imagen->text();
    o.importarSesion = m_importar->isChecked();
    o.textoSesion = m_sesion->text();
    o.archivar = m_archivar->isChecked();
    o.kit.proteccionUnderrun = m_underrun->isChecked();
    o.kit.tamanoCache = m_tamanoCache->value() * unMega;
    o.expulsar = m_expulsar->isChecked();
    o.mostrarArchivos = m_mostrar->isChecked();

    const QString aviso = avisoSesion(o.importarSesion, o.textoSesion);
    // The typed number is used only with the box checked and no notice from avisoSesion;
    // otherwise, or when sesionTecleada gives no value, the session is 0. The check mark and the
    // text are kept in the options either way.
    m_sesionImportar = o.importarSesion && aviso.isEmpty() ? sesionTecleada(o.textoSesion).value_or(0) : 0;
    o.kit.sesion = m_sesionImportar;
    // The notice only informs: the dialog still closes as accepted, with no session to import.
    if (!aviso.isEmpty())
        mensajeInformacion(aviso);
    QDialog::accept();
}
