/*
 * Builds the two pages on which the user picks the zip archive to restore. Small helpers create
 * named fields, wrap them in the " Archivo " group and pair a field with its button. One page
 * takes the archive from a file dialog. The other follows a chain: the drive box calls
 * muestraCarpeta, which sets the folder field, whose textChanged signal runs refresca to fill the
 * archive list. Both end by writing the choice into a read-only field and emitting archivoElegido;
 * opening the archive is left to whoever is connected, who can read the password through
 * contrasena.
 */
#include "backup/ui/paginas_restaurar.h"

#include "backup/ui/pagina_copia.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so it can be created, named and stored in a single
// expression. The object name is what findChild and style sheets look up.
template <typename W>
W *nombrado(W *widget, const char *nombre) {
    widget->setObjectName(QString::fromLatin1(nombre));
    return widget;
}

QLineEdit *claveOculta(const char *nombre, QWidget *parent) {
    auto *clave = nombrado(new QLineEdit(parent), nombre);
    // Only the display is masked: text() still gives the characters typed, which is what
    // contrasena returns.
    clave->setEchoMode(QLineEdit::Password);
    return clave;
}

QLineEdit *soloLectura(const char *nombre, QWidget *parent) {
    auto *edit = nombrado(new QLineEdit(parent), nombre);
    edit->setReadOnly(true);
    return edit;
}

// The archive choice stands in a group of its own above the page's destination.
QFormLayout *enGrupo(QWidget *pagina) {
    auto *grupo = new QGroupBox(QStringLiteral(" Archivo "), pagina);
    // A layout built on a widget becomes that widget's layout, and a widget holds just one, so
    // enGrupo can run once per page. Widgets created with the page as parent move into the group
    // when they are added to the returned form.
    auto *exterior = new QVBoxLayout(pagina);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(grupo);
    return new QFormLayout(grupo);
}

QWidget *conBoton(QLineEdit *campo, QPushButton *boton) {
    // Adding the field and the button to this row's layout makes the row their parent; the row in
    // turn goes into the form as one widget. The stretch of 1 gives the field all the spare width.
    auto *fila = new QWidget(campo->parentWidget());
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(campo, 1);
    h->addWidget(boton);
    return fila;
}

} // namespace

PaginaRestaurarDisco::PaginaRestaurarDisco(const QString &carpetaMedio, QWidget *parent)
    : QWidget(parent), m_carpetaMedio(carpetaMedio) {
    // The default chooser is a plain member, so it can be swapped after construction; the click
    // handler looks it up at each click. It must keep returning an empty string for a cancelled
    // dialog.
    eligeArchivo = [this](const QString &carpeta) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), carpeta, QStringLiteral("Divivi de seguridad Zip (*.zip)"));
    };
    auto *unidad = nombrado(new QComboBox(this), "unidad1");
    unidad->addItem(QDir::toNativeSeparators(carpetaMedio));
    // The box holds just the configured folder and is disabled, so it serves as a label; the
    // dialog starts from m_carpetaMedio and not from the box.
    unidad->setEnabled(false);
    auto *seleccionar = nombrado(new QPushButton(QStringLiteral("Seleccionar archivo"), this), "ButtonParcourirSource");
    connect(seleccionar, &QPushButton::clicked, this, &PaginaRestaurarDisco::ButtonParcourirSourceClick);
    m_nombre = soloLectura("archivodiscor", this);
    m_clave = claveOculta("Edit14", this);
    auto *formulario = enGrupo(this);
    formulario->addRow(QStringLiteral("Origen"), unidad);
    formulario->addRow(QStringLiteral("Nombre conjunto"), conBoton(m_nombre, seleccionar));
    formulario->addRow(QStringLiteral("Contraseña"), m_clave);
}

QString PaginaRestaurarDisco::contrasena() const { return m_clave->text(); }

void PaginaRestaurarDisco::ButtonParcourirSourceClick() {
    const QString archivo = eligeArchivo(m_carpetaMedio);
    // Cancelling leaves the earlier name in the field and emits nothing, so a previous choice
    // stays as it was.
    if (archivo.isEmpty())
        return;
    m_nombre->setText(QDir::toNativeSeparators(archivo));
    // The field shows native separators, while the signal carries the path just as the chooser
    // returned it.
    emit archivoElegido(archivo);
}

PaginaRestaurarOtroMedio::PaginaRestaurarOtroMedio(const QString &carpetaInicial, QWidget *parent) : QWidget(parent) {
    m_unidad = nombrado(new QComboBox(this), "unidad3");
    // Volumes that are not ready, such as an empty drive, are left out. The box is filled once, so
    // a medium mounted later does not appear in it.
    for (const QStorageInfo &volumen : QStorageInfo::mountedVolumes())
        if (volumen.isValid() && volumen.isReady())
            m_unidad->addItem(QDir::toNativeSeparators(volumen.rootPath()));
    m_carpeta = soloLectura("carpetar", this);
    m_carpetas = creaListaCarpetas(QStringLiteral("directorio5"), m_carpeta, this);
    m_archivos = nombrado(new QListWidget(this), "listaarchivos");
    m_archivos->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *seleccionar = nombrado(new QPushButton(QStringLiteral("Seleccionar archivo"), this), "ButtonParcourirSource1");
    m_nombre = soloLectura("nombrearchivo", this);
    m_clave = claveOculta("contrasena", this);

    // textActivated fires for a choice made by the user, not for changes made from code, so
    // filling the box above lists nothing.
    connect(m_unidad, &QComboBox::textActivated, this, &PaginaRestaurarOtroMedio::muestraCarpeta);
    // The archive list hangs on the folder field alone: whatever changes its text refreshes the
    // list. This connection has to exist before muestraCarpeta runs at the end of the constructor,
    // or the initial folder would show no archives.
    connect(m_carpeta, &QLineEdit::textChanged, this, &PaginaRestaurarOtroMedio::refresca);
    connect(m_archivos, &QListWidget::itemDoubleClicked, this, &PaginaRestaurarOtroMedio::listaarchivosDblClick);
    connect(seleccionar, &QPushButton::clicked, this, &PaginaRestaurarOtroMedio::ButtonParcourirSource1Click);

    auto *listas = new QHBoxLayout;
    listas->addWidget(m_carpetas, 1);
    listas->addWidget(m_archivos, 1);
    m_carpetas->setMinimumHeight(120);
    m_archivos->setMinimumHeight(120);
    auto *formulario = enGrupo(this);
    formulario->addRow(QStringLiteral("Unidad"), m_unidad);
    formulario->addRow(listas);
    formulario->addRow(QStringLiteral("Carpeta"), m_carpeta);
    formulario->addRow(QStringLiteral("Nombre conjunto"), conBoton(m_nombre, seleccionar));
    formulario->addRow(QStringLiteral("Contraseña"), m_clave);
    muestraCarpeta(carpetaInicial);
}

QString PaginaRestaurarOtroMedio::contrasena() const { return m_clave->text(); }

// Moves the folder tree and the folder field to the same place. setText emits textChanged only
// when the text differs, hence the direct call to refresca when the field already shows this
// folder.
void PaginaRestaurarOtroMedio::muestraCarpeta(const QString &carpeta) {
    const QString ruta = QDir::fromNativeSeparators(carpeta);
    if (auto *modelo = qobject_cast<QFileSystemModel *>(m_carpetas->model())) {
        const QModelIndex indice = modelo->index(ruta);
        m_carpetas->setCurrentIndex(indice);
        m_carpetas->scrollTo(indice);
    }
    // The same folder chosen again is listed again.
    if (m_carpeta->text() == QDir::toNativeSeparators(ruta))
        refresca();
    else
        m_carpeta->setText(QDir::toNativeSeparators(ruta));
}

void PaginaRestaurarOtroMedio::refresca() {
    // The name is copied before clear(), which deletes the items. If that file has gone from the
    // folder, no row is made current again.
    const QString elegido = m_archivos->currentItem() ? m_archivos->currentItem()->text() : QString();
    m_archivos->clear();
    m_archivos->addItems(QDir(QDir::fromNativeSeparators(m_carpeta->text()))
                             .entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    const QList<QListWidgetItem *> mismo = m_archivos->findItems(elegido, Qt::MatchExactly);
    if (!elegido.isEmpty() && !mismo.isEmpty())
        m_archivos->setCurrentItem(mismo.first());
}

void PaginaRestaurarOtroMedio::ButtonParcourirSource1Click() { eligeSeleccionado(); }
void PaginaRestaurarOtroMedio::listaarchivosDblClick() { eligeSeleccionado(); }

// The list shows the archives' whole names, so the name chosen is opened as it is (no ".zip" added).
void PaginaRestaurarOtroMedio::eligeSeleccionado() {
    // Without a current row neither the name field nor the signal is touched. Otherwise the full
    // path is put together from the folder field and the row's text, so the two must describe the
    // same folder, which refresca sees to.
    const QListWidgetItem *actual = m_archivos->currentItem();
    if (!actual)
        return;
    m_nombre->setText(actual->text());
    emit archivoElegido(QDir(QDir::fromNativeSeparators(m_carpeta->text())).filePath(actual->text()));
}
