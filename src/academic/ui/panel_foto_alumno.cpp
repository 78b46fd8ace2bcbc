/*
 * Shows a student's photo and takes a newly chosen picture to the photo folder in two stages.
 * Cargaimagen1Click leaves a temporary file with m_pendiente and writes its final name into Photo.
 * The owner must then call antesDeGuardar before the row is stored and alumnoGuardado after it, or
 * edicionCancelada, since nothing here listens to the table. Photo is compared with the waiting
 * name at both saving steps, so a picture is placed only while the row still names it.
 */
#include "academic/ui/panel_foto_alumno.h"

#include "academic/foto_alumno.h"
#include "core/message_service.h"
#include "data/helpers_carpetas.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/errors.h"
#include "framework/caja_imagen.h"
#include "framework/db_edit.h"
#include "framework/form_rows.h"
#include "framework/record_rules.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

namespace {

const QString kPhoto = QStringLiteral("Photo");
const QString kCodigo = QStringLiteral("Codigo");
const QString kErrorCarga = QStringLiteral("Error al cargar foto");

// Looked up at each use, so no reference to the table is kept between calls.
engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }

// Gives an empty string when the dialog is cancelled, which the caller takes as no choice.
QString eligeJpg(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Cargar desde fichero"), dirimagenes(),
                                        QStringLiteral("Imagen JPG (*.jpg)"));
}

// The zoom goes straight to the box and ZoomEdit keeps its own number. When no fitting zoom can be
// worked out, the box keeps the one it had.
void ajusta(CajaImagen& caja)
{
    if (const std::optional<int> zoom = foto_alumno::zoomAjustado(caja.imagen().size(), caja.size()))
        caja.setZoom(*zoom);
}

} // namespace

void muestraFotoAlumno(CajaImagen& caja, const QString& foto)
{
    // Cleared before any early return, so that a missing or unreadable photo never leaves the
    // previous student's face on show.
    caja.limpia();
    if (foto.isEmpty())
        return;
    const QImage imagen = foto_alumno::lee(rutas().dirfotos, foto);
    if (imagen.isNull() || imagen.size().isEmpty()) {
        mensajeError(QStringLiteral(" Error cargando imagen "));
        return;
    }
    caja.ponImagen(imagen);
    ajusta(caja);
}

PanelFotoAlumno::PanelFotoAlumno(QWidget* parent) : QGroupBox(QStringLiteral(" Fotografia "), parent), eligeFichero(eligeJpg)
{
    setObjectName(QStringLiteral("panelfoto"));
    foto1 = new CajaImagen(this);
    foto1->setObjectName(QStringLiteral("foto1"));
    foto1->setFixedSize(168, 183);
    connect(foto1, &CajaImagen::pulsada, this, [this] { m_elegida = true; });

    babrir = botonSinFoco(this, QStringLiteral("babrir"), QStringLiteral("Cargar desde fichero"),
                          QStyle::SP_DialogOpenButton);
    bborrar = botonSinFoco(this, QStringLiteral("bborrar"), QStringLiteral("Borrar imagen"),
                           QStyle::SP_DialogDiscardButton);
    connect(babrir, &QToolButton::clicked, this, &PanelFotoAlumno::Cargaimagen1Click);
    connect(bborrar, &QToolButton::clicked, this, &PanelFotoAlumno::Eliminarimagen1Click);

    ZoomEdit = new QSpinBox(this);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    ZoomEdit->setRange(5, 999);
    // Set before the connection below, so the starting value does not reach ZoomEditChange.
    ZoomEdit->setValue(44);
    ZoomEdit->setSuffix(QStringLiteral(" %"));
    connect(ZoomEdit, &QSpinBox::valueChanged, this, &PanelFotoAlumno::ZoomEditChange);

    vfoto1 = new DbEdit(dm1()->dataSource(QStringLiteral("dsalumnos")), kPhoto, this);
    vfoto1->setObjectName(QStringLiteral("vfoto1"));
    vfoto1->setUpperCase(true);
    // The edit's mouse presses come to eventFilter, which turns them into vfoto1Click.
    vfoto1->installEventFilter(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(foto1, 0, 0, 1, 4);
    layout->addWidget(babrir, 1, 0);
    layout->addWidget(bborrar, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Zoom"), this), 1, 2, Qt::AlignRight);
    layout->addWidget(ZoomEdit, 1, 3);
    layout->addWidget(vfoto1, 2, 0, 1, 4);
}

// Turns the zoom on and shows it by the edit's background. Nothing sets m_elegida back to false,
// so it lasts as long as the panel.
void PanelFotoAlumno::vfoto1Click()
{
    m_elegida = true;
    QPalette paleta = vfoto1->palette();
    paleta.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    vfoto1->setPalette(paleta);
}

// Before that first click a new percentage is ignored and the photo stays at its fitted zoom.
void PanelFotoAlumno::ZoomEditChange(int percent)
{
    if (m_elegida)
        foto1->setZoom(percent);
}

// Trimmed, so a Photo made only of spaces counts as no photo.
void PanelFotoAlumno::muestra() { muestraFotoAlumno(*foto1, alumnos().field(kPhoto).asString().trimmed()); }

// The steps go from the cheapest to undo to the last: code, file, row in edit, temporary file,
// display, and Photo at the end. Each failure returns before the next step, and once the temporary
// file exists a failure also drops it.
void PanelFotoAlumno::Cargaimagen1Click()
{
    if (!m_elegida)
        vfoto1Click();
    engine::Table& tabla = alumnos();
    // Asked before the file: a student without a code has no photo name of its own.
    const std::optional<QString> nombre = foto_alumno::nombreFichero(tabla.field(kCodigo).asString().trimmed());
    if (!nombre) {
        mensajeError(QStringLiteral("Código no válido"));
        return;
    }
    // An unset eligeFichero is treated like a cancelled choice, as calling an empty std::function
    // would throw.
    const QString origen = eligeFichero ? eligeFichero(this) : QString();
    if (origen.isEmpty())
        return;
    // The row first: a student another desktop holds gets no picture waiting for it.
    try {
        // The dialog may have the row in edit already; edit() is asked for only when it is not.
        if (!tabla.isEditing())
            tabla.edit();
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return;
    } catch (const engine::Abort&) {
        // Abort ends the load without a message, unlike a database error.
        return;
    }
    if (!m_pendiente.prepara(origen, rutas().dirfotos, *nombre)) {
        mensajeError(kErrorCarga);
        return;
    }
    // Read back from the photo folder and not from the user's file, so what is shown is the very
    // picture that will be stored. One that cannot be read is dropped before Photo changes.
    const QImage cargada = foto_alumno::lee(rutas().dirfotos, m_pendiente.temporal());
    if (cargada.isNull() || cargada.size().isEmpty()) {
        m_pendiente.descarta();
        foto1->limpia();
        mensajeError(kErrorCarga);
        return;
    }
    foto1->ponImagen(cargada);
    ajusta(*foto1);
    // If the field refuses the name, no row would ever point to the waiting picture, so it goes.
    if (!protegido([&] { tabla.field(kPhoto).setValue(*nombre); }))
        m_pendiente.descarta();
}

void PanelFotoAlumno::Eliminarimagen1Click()
{
    foto1->limpia();
    // Dropped along with the display, or a later save could still find a picture waiting.
    m_pendiente.descarta();
    protegido([] {
        engine::Table& tabla = alumnos();
        if (!tabla.isEditing())
            tabla.edit();
        tabla.field(kPhoto).setValue(QString());
    });
}

// For example, a picture loaded under code 12 whose code is then changed to 15: Photo and the
// waiting picture both take the file name of 15. Nothing changes if Photo was typed over or the
// new code gives no valid name.
void PanelFotoAlumno::antesDeGuardar()
{
    engine::Table& tabla = alumnos();
    if (!m_pendiente.pendiente() || tabla.field(kPhoto).asString() != m_pendiente.nombre())
        return;
    const std::optional<QString> nombre = foto_alumno::nombreFichero(tabla.field(kCodigo).asString().trimmed());
    if (!nombre || *nombre == m_pendiente.nombre())
        return;
    tabla.field(kPhoto).setValue(*nombre);
    // Both names must change together; otherwise alumnoGuardado would find them different and
    // discard the picture.
    m_pendiente.cambiaNombre(*nombre);
}

void PanelFotoAlumno::alumnoGuardado()
{
    if (!m_pendiente.pendiente())
        return;
    // Photo was given another name after the load, so the row no longer wants this picture.
    if (alumnos().field(kPhoto).asString() != m_pendiente.nombre()) {
        m_pendiente.descarta();
        return;
    }
    // The row is already stored by now, so a failure here is only reported and Photo keeps the
    // name.
    if (!m_pendiente.coloca())
        mensajeError(kErrorCarga);
}

void PanelFotoAlumno::edicionCancelada() { m_pendiente.descarta(); }

bool PanelFotoAlumno::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == vfoto1 && event->type() == QEvent::MouseButtonPress)
        vfoto1Click();
    // The press is passed on, so the edit still places its cursor as usual.
    return QGroupBox::eventFilter(watched, event);
}
