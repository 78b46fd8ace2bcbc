/*
 * Builds the extraction dialog in code and moves settings between its widgets and an
 * OpcionesExtraccion. Loading has to come before the dialog is shown and storing after it is
 * accepted, because OK and Cancel only close it and write no options. Between the two calls the
 * widgets are the only place where the user's choices live.
 */
#include "backup/ui/extractdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Hands back the widget it was given, so that creating, naming and keeping a control fit in one
// expression; the object names let findChild reach the controls.
template <typename W>
W *nombrado(W *widget, const char *nombre) {
    widget->setObjectName(QString::fromLatin1(nombre));
    return widget;
}

} // namespace

TExtractDlg::TExtractDlg(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExtractDlg"));
    setWindowTitle(QStringLiteral("Extraer archivos"));
    // DirBtnClick calls this member at each click, so a chooser assigned after construction takes
    // effect at once. It must hold something callable when the button is pressed.
    eligeCarpeta = [this](const QString &inicial) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Directorio - carpeta destino"), inicial);
    };

    auto *archivos = new QGroupBox(QStringLiteral(" Archivos a extraer "), this);
    // The three radio buttons exclude one another because they share the group box as parent;
    // under another parent one could stay checked beside the others.
    m_seleccionados = nombrado(new QRadioButton(QStringLiteral("Archivos seleccionados"), archivos), "SelectedFiles");
    m_mascara = nombrado(new QRadioButton(QStringLiteral("Utilizar mascara"), archivos), "UseMask");
    m_textoMascara = nombrado(new QLineEdit(QStringLiteral("*.*"), archivos), "ExtractMask");
    m_todos = nombrado(new QRadioButton(QStringLiteral("Todos"), archivos), "AllFilesRBtn");
    auto *mascara = new QHBoxLayout;
    mascara->addWidget(m_mascara);
    mascara->addWidget(m_textoMascara);
    auto *columnaArchivos = new QVBoxLayout(archivos);
    columnaArchivos->addWidget(m_seleccionados);
    columnaArchivos->addLayout(mascara);
    columnaArchivos->addWidget(m_todos);

    auto *carpeta = new QGroupBox(QStringLiteral(" Directorio - carpeta destino "), this);
    m_destino = nombrado(new QLineEdit(carpeta), "DestDir");
    auto *elegir = nombrado(new QPushButton(QStringLiteral("..."), carpeta), "DirBtn");
    elegir->setMaximumWidth(elegir->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    connect(elegir, &QPushButton::clicked, this, &TExtractDlg::DirBtnClick);
    auto *filaCarpeta = new QHBoxLayout(carpeta);
    filaCarpeta->addWidget(m_destino, 1);
    filaCarpeta->addWidget(elegir);

    auto *opciones = new QGroupBox(QStringLiteral(" Opciones "), this);
    m_sobreescribir = nombrado(new QComboBox(opciones), "Overwrite");
    // The item order is tied to the values of Sobreescribir, since loading and storing cast
    // between index and enum: "Nunca" is index 2 and is stored as the enum value 2. A new choice
    // has to take the same place in both.
    m_sobreescribir->addItems({QStringLiteral("Preguntar"), QStringLiteral("Siempre"), QStringLiteral("Nunca"),
                               QStringLiteral("Si mas nuevo"), QStringLiteral("Si mas antiguo")});
    m_clave = nombrado(new QLineEdit(opciones), "Password");
    m_clave->setEchoMode(QLineEdit::Password);
    m_recrear = nombrado(new QCheckBox(QStringLiteral("Recrear directorio original"), opciones), "RecreateDir");
    m_atributos = nombrado(new QCheckBox(QStringLiteral("Conservar atributos originales"), opciones), "RetainAttributesChk");
    m_atributos->setChecked(true);
    m_raizRelativa = nombrado(new QLineEdit(opciones), "RelDir");
    m_raizRelativa->setToolTip(QStringLiteral("This will be stripped from saved path info"));
    auto *formulario = new QFormLayout(opciones);
    formulario->addRow(QStringLiteral("Sobreescribir"), m_sobreescribir);
    formulario->addRow(QStringLiteral("Contraseña"), m_clave);
    formulario->addRow(m_recrear);
    formulario->addRow(m_atributos);
    formulario->addRow(QStringLiteral("Directorio raiz relativo (opcional)"), m_raizRelativa);

    auto *botones = new QDialogButtonBox(this);
    auto *ok = nombrado(botones->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKBtn");
    nombrado(botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole), "CancelBtn");
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ok->setDefault(true);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(archivos);
    columna->addWidget(carpeta);
    columna->addWidget(opciones);
    columna->addWidget(botones);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * 55);
    ok->setFocus();
}

// The mask text is left alone, so it keeps "*.*" or what was typed last, and the mask button is
// not one that loading can check.
void TExtractDlg::LoadExtractOptions(const OpcionesExtraccion &opciones, bool haySeleccion, const QString &destino) {
    (haySeleccion ? m_seleccionados : m_todos)->setChecked(true);
    m_destino->setText(destino);
    m_raizRelativa->clear();
    m_sobreescribir->setCurrentIndex(static_cast<int>(opciones.sobreescribir));
    m_recrear->setChecked(opciones.recrearCarpetas);
    m_atributos->setChecked(opciones.conservarAtributos);
    m_clave->setText(opciones.contrasena);
}

void TExtractDlg::StoreExtractOptions(OpcionesExtraccion &opciones) const {
    if (m_todos->isChecked())
        opciones.cuales = OpcionesExtraccion::Cuales::Todos;
    else if (m_mascara->isChecked())
        opciones.cuales = OpcionesExtraccion::Cuales::Mascaras;
    else
        opciones.cuales = OpcionesExtraccion::Cuales::Marcadas;
    // The mask is stored whichever button is checked. A blank field becomes "*.*", and the text
    // goes in as a single list element, so "*.txt *.doc" would be one mask.
    const QString mascara = m_textoMascara->text().trimmed();
    opciones.mascaras = {mascara.isEmpty() ? QStringLiteral("*.*") : mascara};
    // The destination loses surrounding spaces and is kept with forward slashes: on Windows
    // "C:\copia" becomes "C:/copia". The password further down is taken exactly as typed, because
    // spaces can belong to it.
    opciones.destino = QDir::fromNativeSeparators(m_destino->text().trimmed());
    opciones.raizRelativa = m_raizRelativa->text().trimmed();
    opciones.sobreescribir = static_cast<Sobreescribir>(m_sobreescribir->currentIndex());
    opciones.recrearCarpetas = m_recrear->isChecked();
    opciones.conservarAtributos = m_atributos->isChecked();
    opciones.contrasena = m_clave->text();
}

// An empty answer means that no folder was chosen, and the destination already in the field stays.
void TExtractDlg::DirBtnClick() {
    const QString carpeta = eligeCarpeta(m_destino->text());
    if (!carpeta.isEmpty())
        m_destino->setText(QDir::toNativeSeparators(carpeta));
}
