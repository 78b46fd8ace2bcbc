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
const QString kErrorCarga = QStringLiteral("Error al cargar foto");

engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }

QString eligeJpg(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Cargar desde fichero"), dirimagenes(),
                                        QStringLiteral("Imagen JPG (*.jpg)"));
}

// The box's number in its name ("foto1": '1').
QChar numeroDeCaja(const CajaImagen& caja)
{
    const QString nombre = caja.objectName();
    return nombre.size() > 4 ? nombre.at(4) : QLatin1Char('1');
}

void ajusta(CajaImagen& caja)
{
    if (const std::optional<int> zoom = foto_alumno::zoomAjustado(caja.imagen().size(), caja.size()))
        caja.setZoom(*zoom);
}

} // namespace

void muestraFotoAlumno(CajaImagen& caja, const QString& foto)
{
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
    connect(foto1, &CajaImagen::pulsada, this, [this] { m_destino = foto1; });

    babrir = botonSinFoco(this, QStringLiteral("babrir"), QStringLiteral("Cargar desde fichero"),
                          QStyle::SP_DialogOpenButton);
    bborrar = botonSinFoco(this, QStringLiteral("bborrar"), QStringLiteral("Borrar imagen"),
                           QStyle::SP_DialogDiscardButton);
    connect(babrir, &QToolButton::clicked, this, &PanelFotoAlumno::Cargaimagen1Click);
    connect(bborrar, &QToolButton::clicked, this, &PanelFotoAlumno::Eliminarimagen1Click);

    ZoomEdit = new QSpinBox(this);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    ZoomEdit->setRange(5, 999);
    ZoomEdit->setValue(44);
    ZoomEdit->setSuffix(QStringLiteral(" %"));
    connect(ZoomEdit, &QSpinBox::valueChanged, this, &PanelFotoAlumno::ZoomEditChange);

    vfoto1 = new DbEdit(dm1()->dataSource(QStringLiteral("dsalumnos")), kPhoto, this);
    vfoto1->setObjectName(QStringLiteral("vfoto1"));
    vfoto1->setUpperCase(true);
    vfoto1->installEventFilter(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(foto1, 0, 0, 1, 4);
    layout->addWidget(babrir, 1, 0);
    layout->addWidget(bborrar, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Zoom"), this), 1, 2, Qt::AlignRight);
    layout->addWidget(ZoomEdit, 1, 3);
    layout->addWidget(vfoto1, 2, 0, 1, 4);
}

void PanelFotoAlumno::vfoto1Click()
{
    m_destino = foto1;
    QPalette paleta = vfoto1->palette();
    paleta.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    vfoto1->setPalette(paleta);
}

void PanelFotoAlumno::ZoomEditChange(int percent)
{
    if (m_destino)
        m_destino->setZoom(percent);
}

void PanelFotoAlumno::muestra() { muestraFotoAlumno(*foto1, alumnos().field(kPhoto).asString().trimmed()); }

void PanelFotoAlumno::Cargaimagen1Click()
{
    if (!m_destino)
        vfoto1Click();
    engine::Table& tabla = alumnos();
    // Asked before the file: a student without a code has no photo name of its own.
    const std::optional<QString> nombre =
        foto_alumno::nombreFichero(tabla.field(QStringLiteral("Codigo")).asString().trimmed(), numeroDeCaja(*m_destino));
    if (!nombre) {
        mensajeError(QStringLiteral("Código no válido"));
        return;
    }
    const QString origen = eligeFichero ? eligeFichero(this) : QString();
    if (origen.isEmpty())
        return;
    const QString destino = QDir(rutas().dirfotos).filePath(*nombre);
    QImage guardada;
    if (foto_alumno::guardaReducida(origen, destino))
        guardada = foto_alumno::lee(rutas().dirfotos, *nombre);
    if (guardada.isNull() || guardada.size().isEmpty()) {
        mensajeError(kErrorCarga);
        return;
    }
    m_destino->ponImagen(guardada);
    ajusta(*m_destino);
    if (m_destino != foto1)
        return;
    try {
        if (!tabla.isEditing())
            tabla.edit();
        tabla.field(kPhoto).setValue(*nombre);
    } catch (const engine::DbError&) {
        mensajeError(kErrorCarga);
    } catch (const engine::Abort&) {
    }
}

void PanelFotoAlumno::Eliminarimagen1Click()
{
    foto1->limpia();
    engine::Table& tabla = alumnos();
    try {
        if (!tabla.isEditing())
            tabla.edit();
        tabla.field(kPhoto).setValue(QString());
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    } catch (const engine::Abort&) {
    }
}

bool PanelFotoAlumno::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == vfoto1 && event->type() == QEvent::MouseButtonPress)
        vfoto1Click();
    return QGroupBox::eventFilter(watched, event);
}
