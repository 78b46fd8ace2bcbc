/*
 * Edits the options of a zip compression, with `m_formulario` as the one holder of their state and
 * the widgets as its view. Simple fields write straight into the form as the user changes them.
 * Actions that may affect several fields change the form first and then call `refresca`, which
 * copies the form back to the widgets. OK is accepted only when the form has no objection. The
 * three choosers are callable members, so the handlers do not depend on a particular file dialog.
 */
#include "backup/ui/compressdlg.h"

#include "core/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression. An empty help text leaves the tooltip untouched.
template <typename W>
W *nombrado(W *widget, const char *nombre, const QString &ayuda = {}) {
    widget->setObjectName(QString::fromLatin1(nombre));
    if (!ayuda.isEmpty())
        widget->setToolTip(ayuda);
    return widget;
}

QCheckBox *casilla(const QString &texto, const char *nombre, QWidget *parent, const QString &ayuda = {}) {
    return nombrado(new QCheckBox(texto, parent), nombre, ayuda);
}

QPushButton *botonAyuda(const QString &texto, const char *nombre, const QString &ayuda, QWidget *parent) {
    return nombrado(new QPushButton(texto, parent), nombre, ayuda);
}

} // namespace

// Gives an empty string when the user cancels, which `ZipFileBtnClick` takes as no change.
QString eligeArchivoZipConDialogo(QWidget *parent, const QString &propuesta) {
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Seleccione un archivo Zip o introduzca un nombre de archivo"), propuesta,
        QStringLiteral("Zip Files (*.zip);;SFX Files (*.exe);;Jar Files (*.jar);;All Files (*)"));
}

// A cancel gives an empty list.
QStringList eligeFicherosConDialogo(QWidget *parent, const QString &carpeta) {
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Seleccione los archivos"), carpeta,
                                         QStringLiteral("All Files (*)"));
}

QString eligeCarpetaConDialogo(QWidget *parent, const QString &inicio) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Seleccione una carpeta"), inicio);
}

// Works in three stages: create the widgets, lay them out, then connect them. The final `refresca`
// needs all the widgets it fills to exist, so it comes last.
TCompressDlg::TCompressDlg(const ZipOptions &opciones, QString carpetaOrigen, QWidget *parent)
    : QDialog(parent), eligeArchivoZip(eligeArchivoZipConDialogo), eligeFicheros(eligeFicherosConDialogo),
      eligeCarpeta(eligeCarpetaConDialogo), m_formulario(opciones), m_carpetaOrigen(std::move(carpetaOrigen)) {
    setObjectName(QStringLiteral("CompressDlg"));
    setWindowTitle(QStringLiteral("Comprimir Archivos"));

    auto *grupoZip = new QGroupBox(QStringLiteral(" Archivo Zip "), this);
    m_zipFilename = nombrado(new QLineEdit(grupoZip), "ZipFilename");
    // Read-only, so the archive name can change only through the button and the form never misses
    // a typed edit.
    m_zipFilename->setReadOnly(true);
    auto *zipFileBtn = botonAyuda(QStringLiteral("..."), "ZipFileBtn", QStringLiteral("Seleccionar/Crear archivo  Zip"), grupoZip);
    auto *filaZip = new QHBoxLayout(grupoZip);
    filaZip->addWidget(m_zipFilename);
    filaZip->addWidget(zipFileBtn);

    auto *grupoFicheros = new QGroupBox(QStringLiteral(" Especificaciones archivos y comodines "), this);
    // The combo box serves as the file list: its current item is the one "Eliminar" removes.
    m_selectedFiles = nombrado(new QComboBox(grupoFicheros), "SelectedFiles");
    auto *selectFilesBtn = botonAyuda(QStringLiteral("Añadir"), "SelectFilesBtn", QStringLiteral("Añadir archivos a la lista"), grupoFicheros);
    auto *clearBtn = botonAyuda(QStringLiteral("Borrar"), "ClearBtn", QStringLiteral("Borrar lista de archivos"), grupoFicheros);
    auto *deleteBtn = botonAyuda(QStringLiteral("Eliminar"), "DeleteBtn", QStringLiteral("Eliminar archivo seleccionado de la lista"), grupoFicheros);
    // What is typed here is not part of the form until "+" is pressed.
    m_wildcards = nombrado(new QLineEdit(grupoFicheros), "Wildcards", QStringLiteral("Añadir manualmente archivos y/o comodines. "));
    m_addWildCardBtn = botonAyuda(QStringLiteral("+"), "AddWildCardBtn", QStringLiteral("Añadir manualmente archivos a la lista"), grupoFicheros);
    auto *rejillaFicheros = new QGridLayout(grupoFicheros);
    rejillaFicheros->addWidget(m_selectedFiles, 0, 0, 1, 3);
    rejillaFicheros->addWidget(selectFilesBtn, 1, 0);
    rejillaFicheros->addWidget(clearBtn, 1, 1);
    rejillaFicheros->addWidget(deleteBtn, 1, 2);
    rejillaFicheros->addWidget(m_wildcards, 2, 0, 1, 2);
    rejillaFicheros->addWidget(m_addWildCardBtn, 2, 2);

    auto *grupoRaiz = new QGroupBox(QStringLiteral(" Directorio raiz  "), this);
    m_rootDir = nombrado(new QLineEdit(grupoRaiz), "RootDir");
    m_rootDir->setReadOnly(true);
    auto *rootDirBtn = botonAyuda(QStringLiteral("..."), "RootDirBtn", QStringLiteral("Especificar comodines sin camino de archivos o carpetas"), grupoRaiz);
    m_relativeDir = casilla(QStringLiteral("Guardar información directorio"), "RelativeDir", grupoRaiz);
    auto *rejillaRaiz = new QGridLayout(grupoRaiz);
    rejillaRaiz->addWidget(m_rootDir, 0, 0);
    rejillaRaiz->addWidget(rootDirBtn, 0, 1);
    rejillaRaiz->addWidget(m_relativeDir, 1, 0, 1, 2);

    m_recurseChk = casilla(QStringLiteral("Directorios recursivos"), "RecurseChk", this, QStringLiteral("Directorio recursivo al utilizar comodines"));
    m_saveDirInfoChk = casilla(QStringLiteral("Guardar información direc."), "SaveDirInfoChk", this, QStringLiteral("Guardar información del directorio con los nombres de archivos"));
    m_saveVolumesChk = casilla(QStringLiteral("Guardar Info Vol."), "SaveVolumesChk", this, QStringLiteral("Guardar información de volumen. (Ejemplo. C:\\). "));
    m_password = nombrado(new QLineEdit(this), "Password", QStringLiteral("Los archivos se comprimiran con esta contraseña."));
    m_password->setEchoMode(QLineEdit::Password);
    m_zipAction = nombrado(new QComboBox(this), "ZipAction");
    // The names must come in the order of the enum's values, because the index is cast to `Accion`
    // and back.
    m_zipAction->addItems(ZipOptions::nombresAccion());
    m_compLevel = nombrado(new QLabel(this), "CompLevel");
    // Two arrow buttons act as a spinner for the level, which is shown in a plain label and so
    // cannot be typed.
    auto *subir = nombrado(new QToolButton(this), "SpinButton1Up", QStringLiteral("1 mas rápido, 9 mas compresión"));
    auto *bajar = nombrado(new QToolButton(this), "SpinButton1Down", QStringLiteral("1 mas rápido, 9 mas compresión"));
    subir->setArrowType(Qt::UpArrow);
    bajar->setArrowType(Qt::DownArrow);
    m_disposeChk = casilla(QStringLiteral("Mover archivos"), "DisposeChk", this, QStringLiteral("Eliminar archivos después de haberlos copiados. Utilizar con mucha precaución"));
    m_multiMode = nombrado(new QComboBox(this), "MultiMode");
    // The same holds here: the position in the list is the value of `MultiModo`.
    m_multiMode->addItems(ZipOptions::nombresMultiModo());
    m_firstBlockSize = nombrado(new QLineEdit(this), "FirstBlockSize");
    m_firstDiskLabel = nombrado(new QLabel(this), "FirstDiskLabel");
    m_blockSize = nombrado(new QLineEdit(this), "BlockSize");
    m_writeDiskLabelsChk = casilla(QStringLiteral("Escribir etiqueta disco"), "WriteDiskLabelsChk", this);
    m_saveZipInfoChk = casilla(QStringLiteral("Guarda info Zip en primer disco"), "SaveZipInfoChk", this);
    m_store83Format = casilla(QStringLiteral("Guardar como archivos tipo DOS 8.3 "), "Store83Format", this);

    auto *nivel = new QHBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nivel de compresión Nivel 0-9  "), this));
    nivel->addWidget(m_compLevel);
    nivel->addWidget(subir);
    nivel->addWidget(bajar);
    nivel->addWidget(new QLabel(QStringLiteral("(0 = sin compresion (mas rapido), 9 mas alto)"), this));

    auto *formularioOpciones = new QFormLayout;
    formularioOpciones->addRow(m_recurseChk);
    formularioOpciones->addRow(m_saveDirInfoChk);
    formularioOpciones->addRow(m_saveVolumesChk);
    formularioOpciones->addRow(QStringLiteral("Contraseña"), m_password);
    formularioOpciones->addRow(QString(), m_zipAction);
    formularioOpciones->addRow(nivel);
    formularioOpciones->addRow(m_disposeChk);
    formularioOpciones->addRow(QStringLiteral("MultiModo"), m_multiMode);
    // The row's caption is a label of its own rather than a string, since `refresca` changes its
    // text from the form.
    formularioOpciones->addRow(m_firstDiskLabel, m_firstBlockSize);
    formularioOpciones->addRow(QStringLiteral("Tamaño bloque"), m_blockSize);
    formularioOpciones->addRow(m_writeDiskLabelsChk);
    formularioOpciones->addRow(m_saveZipInfoChk);
    formularioOpciones->addRow(m_store83Format);

    auto *botones = new QDialogButtonBox(this);
    // The role, not the text, makes the button box emit accepted or rejected.
    auto *ok = nombrado(botones->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKBtn");
    nombrado(botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole), "CancelBtn");
    // Enter presses OK.
    ok->setDefault(true);
    connect(botones, &QDialogButtonBox::accepted, this, &TCompressDlg::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &TCompressDlg::reject);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(grupoZip);
    columna->addWidget(grupoFicheros);
    columna->addWidget(grupoRaiz);
    columna->addLayout(formularioOpciones);
    columna->addWidget(botones);

    // The lambdas below run long after the constructor has returned. Capturing `f` by reference
    // stays valid because it names a member of the dialog, not a local object.
    FormularioCompresion &f = m_formulario;
    connect(zipFileBtn, &QPushButton::clicked, this, &TCompressDlg::ZipFileBtnClick);
    connect(selectFilesBtn, &QPushButton::clicked, this, &TCompressDlg::SelectFilesBtnClick);
    connect(clearBtn, &QPushButton::clicked, this, &TCompressDlg::ClearBtnClick);
    connect(deleteBtn, &QPushButton::clicked, this, &TCompressDlg::DeleteBtnClick);
    connect(m_addWildCardBtn, &QPushButton::clicked, this, &TCompressDlg::AddWildCardBtnClick);
    connect(rootDirBtn, &QPushButton::clicked, this, &TCompressDlg::RootDirBtnClick);
    connect(subir, &QToolButton::clicked, this, &TCompressDlg::SpinButton1UpClick);
    connect(bajar, &QToolButton::clicked, this, &TCompressDlg::SpinButton1DownClick);
    // `activated` fires only for a choice by the user, so setting the index in `refresca` does not
    // come back here.
    connect(m_multiMode, &QComboBox::activated, this, &TCompressDlg::MultiModeChange);
    // `textChanged` also fires when the code clears the field, so "+" is disabled again after a
    // wildcard has been added.
    connect(m_wildcards, &QLineEdit::textChanged, this, [this](const QString &t) { m_addWildCardBtn->setEnabled(!t.isEmpty()); });
    // This option goes through a form method instead of a plain assignment, and the refresh then
    // shows what that method did to the fields. `clicked` ignores changes made by code.
    connect(m_saveDirInfoChk, &QCheckBox::clicked, this, [this, &f](bool marcado) {
        f.cambiaGuardaRutas(marcado);
        refresca();
    });
    // `toggled` also fires on `setChecked`, which is why `refresca` blocks the signals of these
    // boxes.
    connect(m_relativeDir, &QCheckBox::toggled, this, [&f](bool v) { f.rutasRelativas = v; });
    connect(m_recurseChk, &QCheckBox::toggled, this, [&f](bool v) { f.recursivo = v; });
    connect(m_saveVolumesChk, &QCheckBox::toggled, this, [&f](bool v) { f.guardaVolumenes = v; });
    connect(m_disposeChk, &QCheckBox::toggled, this, [&f](bool v) { f.moverArchivos = v; });
    connect(m_writeDiskLabelsChk, &QCheckBox::toggled, this, [&f](bool v) { f.etiquetasDisco = v; });
    connect(m_saveZipInfoChk, &QCheckBox::toggled, this, [&f](bool v) { f.zipInfoPrimerDisco = v; });
    connect(m_store83Format, &QCheckBox::toggled, this, [&f](bool v) { f.nombres83 = v; });
    // `textEdited` ignores `setText`, so the text fields need no blocker. These handlers do not
    // refresh either: setting the text again at each key would move the cursor to the end.
    connect(m_password, &QLineEdit::textEdited, this, [&f](const QString &v) { f.clave = v; });
    connect(m_firstBlockSize, &QLineEdit::textEdited, this, [&f](const QString &v) { f.textoPrimerBloque = v; });
    connect(m_blockSize, &QLineEdit::textEdited, this, [&f](const QString &v) { f.textoBloque = v; });
    connect(m_zipAction, &QComboBox::activated, this, [&f](int i) { f.accion = static_cast<ZipOptions::Accion>(i); });
    refresca();
}

// One-way copy from the form to the widgets, called after a change that more than one widget may
// have to show. A new option needs a line here as well as a connection in the constructor.
void TCompressDlg::refresca() {
    const FormularioCompresion &f = m_formulario;
    // The blockers last until the method returns, so filling in the boxes does not run the
    // handlers that write to the form.
    const QSignalBlocker bloqueos[] = {QSignalBlocker(m_relativeDir), QSignalBlocker(m_recurseChk), QSignalBlocker(m_saveDirInfoChk),
                                       QSignalBlocker(m_saveVolumesChk), QSignalBlocker(m_disposeChk), QSignalBlocker(m_writeDiskLabelsChk),
                                       QSignalBlocker(m_saveZipInfoChk), QSignalBlocker(m_store83Format)};
    m_zipFilename->setText(f.archivo);
    // The list is rebuilt each time, so the selection goes back to its first file after a refresh.
    m_selectedFiles->clear();
    m_selectedFiles->addItems(f.ficheros);
    m_rootDir->setText(f.raiz);
    m_relativeDir->setChecked(f.rutasRelativas);
    // Whether a field can be used is asked of the form, which keeps such rules out of the dialog.
    m_relativeDir->setEnabled(f.rutasRelativasHabilitada());
    m_recurseChk->setChecked(f.recursivo);
    m_saveDirInfoChk->setChecked(f.guardaRutas);
    m_saveVolumesChk->setEnabled(f.guardaVolumenesHabilitado());
    m_saveVolumesChk->setChecked(f.guardaVolumenes);
    m_password->setText(f.clave);
    m_zipAction->setCurrentIndex(static_cast<int>(f.accion));
    m_compLevel->setText(QString::number(f.nivel));
    m_disposeChk->setChecked(f.moverArchivos);
    m_multiMode->setCurrentIndex(static_cast<int>(f.multiModo));
    m_firstBlockSize->setText(f.textoPrimerBloque);
    m_firstBlockSize->setEnabled(f.primerBloqueHabilitado);
    m_firstDiskLabel->setText(f.etiquetaPrimerBloque);
    m_blockSize->setText(f.textoBloque);
    m_blockSize->setEnabled(f.bloqueHabilitado);
    m_writeDiskLabelsChk->setChecked(f.etiquetasDisco);
    m_writeDiskLabelsChk->setEnabled(f.etiquetasHabilitado);
    m_saveZipInfoChk->setChecked(f.zipInfoPrimerDisco);
    m_store83Format->setChecked(f.nombres83);
    // The pending wildcard is not in the form, so the button's state comes from the widget itself.
    m_addWildCardBtn->setEnabled(!m_wildcards->text().isEmpty());
}

// A show event arrives each time the dialog is shown. The flag makes `activa` run only for the
// first, so hiding and showing the dialog again does not repeat it over the user's changes.
void TCompressDlg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_activado)
        return;
    // `activa` changes the form and not the widgets, so the refresh has to follow it.
    m_activado = true;
    m_formulario.activa();
    refresca();
}

void TCompressDlg::ZipFileBtnClick() {
    // The current archive is the proposal, so opening the chooser again starts from the earlier
    // choice.
    const QString elegido = eligeArchivoZip(this, m_formulario.archivo);
    if (elegido.isEmpty())
        return;
    m_formulario.archivo = elegido;
    refresca();
}

void TCompressDlg::SelectFilesBtnClick() {
    // There is no test for a cancel: the form is simply given an empty list.
    m_formulario.anadeElegidos(eligeFicheros(this, m_carpetaOrigen));
    refresca();
}

void TCompressDlg::RootDirBtnClick() {
    // The chooser starts at the root of the file system, not at the folder already chosen; a
    // cancel keeps that folder.
    const QString carpeta = eligeCarpeta(this, QDir::rootPath());
    if (carpeta.isEmpty())
        return;
    m_formulario.raiz = carpeta;
    refresca();
}

void TCompressDlg::AddWildCardBtnClick() {
    // The text must reach the form before the field is cleared, or it would be lost.
    m_formulario.anadeComodin(m_wildcards->text());
    m_wildcards->clear();
    refresca();
}

void TCompressDlg::ClearBtnClick() {
    m_formulario.borraLista();
    refresca();
}

void TCompressDlg::DeleteBtnClick() {
    // The index is also the position in the form's list, because `refresca` fills the combo box in
    // that order. With an empty list it is -1.
    m_formulario.eliminaFichero(m_selectedFiles->currentIndex());
    refresca();
}

// The form works out the new level, and the label changes only through the refresh.
void TCompressDlg::SpinButton1UpClick() {
    m_formulario.subeNivel();
    refresca();
}

void TCompressDlg::SpinButton1DownClick() {
    m_formulario.bajaNivel();
    refresca();
}

// `modo` is the index chosen in the combo box. The refresh matters here because the block sizes,
// the first block's caption and the disk label box take their text or enabled state from the form.
void TCompressDlg::MultiModeChange(int modo) {
    m_formulario.cambiaMultiModo(static_cast<ZipOptions::MultiModo>(modo));
    refresca();
}

// Overrides the dialog's own `accept`, so OK and Enter both pass through the check. When the form
// returns a message, it is shown and the dialog stays open with the entries intact; cancelling
// skips the check.
void TCompressDlg::accept() {
    if (const auto aviso = m_formulario.compruebaAceptar()) {
        mensajeAviso(*aviso);
        return;
    }
    QDialog::accept();
}
