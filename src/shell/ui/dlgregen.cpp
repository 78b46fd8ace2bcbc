/*
 * Drives the verification and rebuild of the tables in one folder and shows their progress.
 * inicializa opens the folder and fills the combo; choosing a table enables the two single-table
 * buttons, whose handlers work on whatever the combo has selected. The "all" buttons reuse those
 * handlers by moving the combo through its entries. A null m_regeneracion means that no folder is
 * open, so the handlers test it first. Engine exceptions are caught within each operation and
 * turned into messages or status text.
 */
#include "shell/ui/dlgregen.h"

#include "core/message_service.h"
#include "data/rutas.h"
#include "engine/errors.h"
#include "framework/wait_box.h"
#include "framework/window_registry.h"
#include "shell/regeneracion_tablas.h"
#include "shell/ui/errorbrw.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The order is shared with the list of values in muestraPropiedades, which pairs them by position.
// Each text is also the key of its label in m_propiedades, so a new property needs an entry at the
// same place in both lists.
const QStringList kEtiquetasPropiedades = {
    QStringLiteral("Campos:"),        QStringLiteral("Long. Registro:"), QStringLiteral("Indices:"),
    QStringLiteral("Validaciones:"),  QStringLiteral("Referencias:"),    QStringLiteral("Versión Estructura:"),
    QStringLiteral("Aux Passwords:"), QStringLiteral("Código Página:"),  QStringLiteral("Long. Bloque:"),
    QStringLiteral("Nivel Tabla:")};

// The 0 to 100 range suits the percentages that avanza receives. PGtablas starts with it too, but
// paraCadaTabla changes its range to a number of tables.
QProgressBar* barra(QWidget* padre, const QString& nombre)
{
    auto* b = new QProgressBar(padre);
    b->setObjectName(nombre);
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}

QLineEdit* soloLectura(QWidget* padre, const QString& nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    return e;
}

} // namespace

Tdlgregen::Tdlgregen(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Verificación y Regeneración de Ficheros"));
    // This call replaces the whole set of flags, so the title bar buttons that are wanted have to
    // be named. The fixed size hint gives a border that cannot be dragged on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    eligeCarpeta = [this](const QString& inicial) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccionar carpeta"), inicial);
    };
    // exec returns only when the viewer is closed, so a run over all the tables waits at each one
    // with errors until the user has seen the list.
    muestraErrores = [this](const QVector<ErrorVerificacion>& errores) {
        Terrorbrw visor(errores, this);
        visor.exec();
    };

    auto* seleccion = new QGroupBox(QStringLiteral(" Selección de Tablas "), this);
    dir = soloLectura(seleccion, QStringLiteral("dir"));
    seldir = new QPushButton(QStringLiteral("Seleccionar carpeta"), seleccion);
    seldir->setObjectName(QStringLiteral("seldir"));
    TableCombo = new QComboBox(seleccion);
    TableCombo->setObjectName(QStringLiteral("TableCombo"));
    TableLocEdit = soloLectura(seleccion, QStringLiteral("TableLocEdit"));
    PGtablas = barra(seleccion, QStringLiteral("PGtablas"));
    auto* carpeta = new QHBoxLayout;
    carpeta->addWidget(dir, 1);
    carpeta->addWidget(seldir);
    auto* formaSeleccion = new QFormLayout(seleccion);
    formaSeleccion->addRow(QStringLiteral("Carpeta"), carpeta);
    formaSeleccion->addRow(QStringLiteral("Nombre de Tabla"), TableCombo);
    formaSeleccion->addRow(QStringLiteral("Ubicación"), TableLocEdit);
    formaSeleccion->addRow(PGtablas);

    auto* informacion = new QGroupBox(QStringLiteral(" Información de la Tabla  "), this);
    auto* formaInformacion = new QFormLayout;
    // The rows follow the list, while the map sorts by key and serves only to find a label from
    // its caption.
    for (const QString& etiqueta : kEtiquetasPropiedades) {
        auto* valor = new QLabel(QStringLiteral("0"), informacion);
        m_propiedades.insert(etiqueta, valor);
        formaInformacion->addRow(etiqueta, valor);
    }
    VerifyBtn = new QPushButton(QStringLiteral("Verificar"), informacion);
    VerifyBtn->setObjectName(QStringLiteral("VerifyBtn"));
    RebuildBtn = new QPushButton(QStringLiteral("Reconstruir"), informacion);
    RebuildBtn->setObjectName(QStringLiteral("RebuildBtn"));
    auto* botonesTabla = new QVBoxLayout;
    botonesTabla->addWidget(VerifyBtn);
    botonesTabla->addWidget(RebuildBtn);
    botonesTabla->addStretch();
    auto* cajaInformacion = new QHBoxLayout(informacion);
    cajaInformacion->addLayout(formaInformacion, 1);
    cajaInformacion->addLayout(botonesTabla);

    auto* situacion = new QGroupBox(QStringLiteral(" Situación "), this);
    PBHeader = barra(situacion, QStringLiteral("PBHeader"));
    PBIndexes = barra(situacion, QStringLiteral("PBIndexes"));
    PBData = barra(situacion, QStringLiteral("PBData"));
    PBRebuild = barra(situacion, QStringLiteral("PBRebuild"));
    MessageLB = new QLabel(situacion);
    MessageLB->setObjectName(QStringLiteral("MessageLB"));
    auto* formaSituacion = new QFormLayout(situacion);
    formaSituacion->addRow(QStringLiteral("Cabecera :"), PBHeader);
    formaSituacion->addRow(QStringLiteral("Indices:"), PBIndexes);
    formaSituacion->addRow(QStringLiteral("Datos:"), PBData);
    formaSituacion->addRow(QStringLiteral("Creación:"), PBRebuild);
    formaSituacion->addRow(QStringLiteral("Mensages:"), MessageLB);

    Button1 = new QPushButton(QStringLiteral("&Verificar todo"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("&Reconstruir Todo"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Salir = new QPushButton(QStringLiteral("&Salir"), this);
    Salir->setObjectName(QStringLiteral("Salir"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Button1);
    botones->addWidget(Button3);
    botones->addWidget(Salir);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(seleccion);
    layout->addWidget(informacion);
    layout->addWidget(situacion);
    layout->addLayout(botones);

    connect(seldir, &QPushButton::clicked, this, &Tdlgregen::seldirClick);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so code that
    // moves the combo does not run the handler unless it calls it.
    connect(TableCombo, &QComboBox::activated, this, &Tdlgregen::TableComboChange);
    connect(VerifyBtn, &QPushButton::clicked, this, &Tdlgregen::VerifyBtnClick);
    connect(RebuildBtn, &QPushButton::clicked, this, &Tdlgregen::RebuildBtnClick);
    connect(Button1, &QPushButton::clicked, this, &Tdlgregen::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tdlgregen::Button3Click);
    connect(Salir, &QPushButton::clicked, this, &QDialog::accept);

    resize(560, 640);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // This comes last because inicializa writes to the combo, the bars, the buttons and the
    // property labels, which must exist by then.
    inicializa(rutas().carpetaComun());
}

// Defined here because the header only declares RegeneracionTablas, and unique_ptr needs the
// complete type to destroy it.
Tdlgregen::~Tdlgregen() = default;

// The caption must match in full, colon included; an unknown one finds a null label and gives an
// empty string.
QString Tdlgregen::propiedad(const QString& etiqueta) const
{
    const QLabel* valor = m_propiedades.value(etiqueta);
    return valor ? valor->text() : QString();
}

QString Tdlgregen::tablaElegida() const { return TableCombo->currentText(); }

// Starts afresh on a folder, with no table chosen and both table buttons disabled. When the folder
// cannot be opened its path still shows, but the combo stays empty.
void Tdlgregen::inicializa(const QString& carpeta)
{
    // Releases the previous folder before the next is opened. Assigning straight over it would
    // build the new object while the old one was still alive.
    m_regeneracion.reset();
    dir->setText(QDir::toNativeSeparators(carpeta));
    TableCombo->clear();
    QStringList tablas;
    try {
        m_regeneracion = std::make_unique<RegeneracionTablas>(carpeta);
        tablas = m_regeneracion->tablas();
    } catch (const engine::DbError&) {
        // tablas() can throw after the member has been assigned, so it is reset to keep null as
        // the sign that no folder is usable.
        m_regeneracion.reset();
        mensajeInformacion(QStringLiteral("Error en creación de Alias"));
    }
    TableCombo->addItems(tablas);
    // Adding items to an empty combo selects the first one. Index -1 undoes that, in keeping with
    // the disabled buttons and the blank location.
    TableCombo->setCurrentIndex(-1);
    limpiaBarras();
    PGtablas->setValue(0);
    for (QLabel* valor : std::as_const(m_propiedades))
        valor->setText(QStringLiteral("0"));
    TableLocEdit->clear();
    VerifyBtn->setEnabled(false);
    RebuildBtn->setEnabled(false);
}

void Tdlgregen::seldirClick()
{
    // The edit shows native separators and Qt's paths use forward slashes, hence the conversion. A
    // cancelled choice comes back empty and leaves the current folder open.
    const QString elegida = eligeCarpeta(QDir::fromNativeSeparators(dir->text()));
    if (!elegida.isEmpty())
        inicializa(elegida);
}

void Tdlgregen::limpiaBarras()
{
    // PGtablas is left out because it counts tables, and this method runs for each table during a
    // full run.
    for (QProgressBar* b : {PBHeader, PBIndexes, PBData, PBRebuild})
        b->setValue(0);
    MessageLB->clear();
}

void Tdlgregen::muestraPropiedades()
{
    PropiedadesTabla p;
    try {
        // All the values are read before the first label changes, so a failure cannot leave a
        // mixture of two tables on show.
        p = m_regeneracion->propiedades(tablaElegida());
    } catch (const engine::DbError&) {
        return; // the labels keep what they showed
    }
    const QStringList valores = {QString::number(p.campos),        QString::number(p.longRegistro),
                                 QString::number(p.indices),       QString::number(p.validaciones),
                                 QString::number(p.referencias),   QString::number(p.versionEstructura),
                                 QString::number(p.auxPasswords),  p.codigoPagina,
                                 QString::number(p.longBloque),    QString::number(p.nivelTabla)};
    // Pairs captions and values by position: index 0 puts campos beside "Campos:", and index 7
    // puts codigoPagina beside "Código Página:".
    for (int i = 0; i < kEtiquetasPropiedades.size(); ++i)
        m_propiedades[kEtiquetasPropiedades[i]]->setText(valores[i]);
}

// Serves the user's choice and paraCadaTabla alike. The index test covers the state that
// inicializa leaves, with nothing selected.
void Tdlgregen::TableComboChange()
{
    if (!m_regeneracion || TableCombo->currentIndex() < 0)
        return;
    TableLocEdit->setText(QDir::toNativeSeparators(m_regeneracion->ubicacion(tablaElegida())));
    VerifyBtn->setEnabled(true);
    RebuildBtn->setEnabled(true);
    limpiaBarras();
    muestraPropiedades();
}

// A stage other than Cabecera, Indices or Datos goes to the rebuild bar.
void Tdlgregen::avanza(Etapa etapa, int porcentaje)
{
    QProgressBar* b = etapa == Etapa::Cabecera  ? PBHeader
                      : etapa == Etapa::Indices ? PBIndexes
                      : etapa == Etapa::Datos   ? PBData
                                                : PBRebuild;
    b->setValue(porcentaje);
}

// The result tells whether the check ran without an exception, not whether the table is sound: a
// table with errors also gives true, which lets RebuildBtnClick go on to rebuild it.
bool Tdlgregen::verificaElegida()
{
    const QString tabla = tablaElegida();
    Verificacion verificacion;
    try {
        verificacion = m_regeneracion->verifica(tabla, [this](Etapa e, int p) { avanza(e, p); });
    } catch (const engine::DbError& e) {
        MessageLB->setText(QStringLiteral("Error de verificación"));
        mensajeError(e.error().displayText());
        return false;
    }
    // Only result 1 brings a message and the error list. The others just set the status text, so a
    // full run passes over them without stopping.
    switch (verificacion.resultado) {
    case 0:
        MessageLB->setText(QStringLiteral("Verificacion Terminada. Tabla sin Errores."));
        break;
    case 1:
        MessageLB->setText(QStringLiteral("Verificacion Terminada. Tabla tiene Errores."));
        mensajeError(QStringLiteral("Tabla ") + tabla + QStringLiteral(" tiene errores"));
        muestraErrores(verificacion.errores);
        break;
    case 2:
    case 3:
    case 4:
        MessageLB->setText(QStringLiteral("Error, no se puede terminar la verificación."));
        break;
    default:
        MessageLB->setText(QStringLiteral("Error de verificación"));
    }
    return true;
}

void Tdlgregen::VerifyBtnClick()
{
    if (!m_regeneracion || TableCombo->currentIndex() < 0)
        return;
    CursorEspera espera;
    limpiaBarras();
    verificaElegida();
}

void Tdlgregen::RebuildBtnClick()
{
    if (!m_regeneracion || TableCombo->currentIndex() < 0)
        return;
    CursorEspera espera;
    limpiaBarras();
    // An exception during the check ends the operation before the table is touched by the rebuild;
    // its message has already been shown.
    if (!verificaElegida())
        return;
    const QString tabla = tablaElegida();
    try {
        m_regeneracion->reconstruye(tabla, [this](Etapa e, int p) { avanza(e, p); });
    } catch (const engine::DbError& e) {
        MessageLB->setText(QStringLiteral("Creacion no Completada."));
        mensajeError(QStringLiteral("Tabla ") + tabla + QStringLiteral(" tiene errores\n") + e.error().displayText());
        return;
    }
    MessageLB->setText(QStringLiteral("Creacion Completada."));
    // Reads the properties again so that the labels describe the table as rebuilt.
    muestraPropiedades();
}

// Selects each table in turn as a user would, then runs the given handler on it. The handlers
// catch engine errors and return nothing, so a failure in one table does not keep the next from
// being processed.
void Tdlgregen::paraCadaTabla(void (Tdlgregen::*accion)())
{
    const int total = TableCombo->count();
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty folder uses 0 to 1.
    // With three tables the range is 0 to 3, and the bar stands at 1 after the first and is full
    // after the last.
    PGtablas->setRange(0, qMax(total, 1));
    PGtablas->setValue(0);
    for (int i = 0; i < total; ++i) {
        TableCombo->setCurrentIndex(i);
        // Called directly because setCurrentIndex does not emit activated; it updates the location
        // and properties and clears the stage bars.
        TableComboChange();
        // Lets the window paint the newly selected table before the handler takes over the thread.
        QCoreApplication::processEvents();
        (this->*accion)();
        PGtablas->setValue(i + 1);
    }
    PGtablas->setValue(0);
}

void Tdlgregen::Button1Click() { paraCadaTabla(&Tdlgregen::VerifyBtnClick); }

void Tdlgregen::Button3Click() { paraCadaTabla(&Tdlgregen::RebuildBtnClick); }

// Each opening builds a new dialog, so it starts again on the shared folder. The parent is
// whichever window is active at that moment, not at registration.
void registraVerificacionTablas()
{
    ventanas::registra(QStringLiteral("Tdlgregen"), [] {
        Tdlgregen ventana(QApplication::activeWindow());
        ventana.exec();
    });
}
