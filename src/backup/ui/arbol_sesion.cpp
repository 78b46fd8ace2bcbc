/*
 * Shows a session's folders beside the entries of the selected one and copies files out to disk.
 * Choosing a node runs `muestraCarpeta`, which records the folder in `m_carpeta` and refills the
 * grid. Both ways of extracting join that folder with the name stored in a row, so `m_carpeta` and
 * the grid must change together.
 */
#include "backup/ui/arbol_sesion.h"

#include "backup/grabadora.h"
#include "backup/informacion_disco.h"
#include "backup/ui/arbol_disposicion.h"
#include "core/message_service.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QString eligeCarpetaExtraccion(QWidget *parent) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Extraer en"), QDir::homePath());
}

// The writer is held by reference and must outlive the dialog.
TfrmTree::TfrmTree(Grabadora &grabadora, QString carpetaTrabajo, QWidget *parent)
    : QDialog(parent), eligeCarpeta(eligeCarpetaExtraccion), m_grabadora(grabadora),
      m_carpetaTrabajo(std::move(carpetaTrabajo)) {
    setObjectName(QStringLiteral("frmTree"));
    setWindowTitle(QStringLiteral("Archivos y carpetas. Ver y extraer. (Doble Clic para extraer)"));
    // The dialog deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *columna = new QVBoxLayout(this);
    const ArbolYRejilla vistas = creaArbolYRejilla(
        *this, *columna,
        {QStringLiteral("Archivo  "), QStringLiteral("Tamaño   "), QStringLiteral("  Fecha"), QStringLiteral("  Hora")}, {361, 71});
    m_tvDir = vistas.arbol;
    m_fl = vistas.rejilla;
    m_fl->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_msg = new QPushButton(QStringLiteral("Extraer todos los archivos de la lista"), this);
    m_msg->setObjectName(QStringLiteral("Msg"));
    m_msg->setFlat(true);

    // A click on the node that is already current does not emit currentItemChanged; this
    // connection lists the folder again in that case.
    connect(m_tvDir, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { muestraCarpeta(n); });
    connect(m_tvDir, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { muestraCarpeta(n); });
    connect(m_fl, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *f) { extraeFila(f); });
    connect(m_msg, &QPushButton::clicked, this, &TfrmTree::extraeTodo);

    columna->addWidget(m_msg);

    llenaArbolDisposicion(*m_tvDir, m_grabadora);
    muestraCarpeta(m_tvDir->currentItem());
}

void TfrmTree::muestraCarpeta(QTreeWidgetItem *nodo) {
    // currentItemChanged passes null when no node is current, for instance when the tree is
    // emptied.
    if (!nodo)
        return;
    m_carpeta = rutaNodo(nodo);
    m_fl->clear();
    const QList<EntradaDisposicion> entradas = m_grabadora.entradas(m_carpeta);
    if (entradas.isEmpty()) {
        // An empty folder shows one blank row. It stores no name, so both extraction methods pass
        // over it.
        new QTreeWidgetItem(m_fl);
        return;
    }
    int numero = 0;
    for (const EntradaDisposicion &e : entradas) {
        // The visible text has a number added, so extraction relies on the plain name that the row
        // stores, not on the cell.
        anadeFilaEntrada(*m_fl, {nombreNumerado(++numero, e.nombre), filaEntrada(e).tamano}, e);
    }
}

void TfrmTree::extraeFila(QTreeWidgetItem *fila) {
    const QString nombre = nombreFila(fila);
    if (nombre.isEmpty())
        return;
    if (filaEsCarpeta(fila)) {
        mensajeInformacion(QStringLiteral("No puede extraerse un directorio, ") + nombre + QStringLiteral(" es un directorio"));
        return;
    }
    // The entry's own name is proposed, so accepting it unchanged extracts into the work folder;
    // an absolute path typed here is used as it is.
    const PromptAnswer destino = pideTexto(QStringLiteral("Extraer archivo"), QStringLiteral("Introduzca nombre y destino"), nombre);
    if (!destino.accepted || destino.text.trimmed().isEmpty())
        return;
    // A bare name goes to the work folder rather than wherever the program was started.
    const QString ruta = QDir(m_carpetaTrabajo).absoluteFilePath(QDir::fromNativeSeparators(destino.text.trimmed()));
    QString error;
    if (!m_grabadora.extraeArchivo(rutaEntrada(m_carpeta, nombre), ruta, &error))
        mensajeError(error);
}

void TfrmTree::extraeTodo() {
    // An unset chooser counts as a cancel.
    const QString carpeta = eligeCarpeta ? eligeCarpeta(this) : QString();
    if (carpeta.isEmpty())
        return;
    for (int i = 0; i < m_fl->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = m_fl->topLevelItem(i);
        const QString nombre = nombreFila(fila);
        // Folders are skipped without a message here, unlike on a double click.
        if (nombre.isEmpty() || filaEsCarpeta(fila))
            continue;
        m_msg->setText(QStringLiteral("Extrayendo ") + nombre);
        // The loop does not return to the event loop between files, so the button must be drawn at
        // once for the new name to appear.
        m_msg->repaint();
        QString error;
        // The first failure ends the run; files already extracted stay on disk.
        if (!m_grabadora.extraeArchivo(rutaEntrada(m_carpeta, nombre), QDir(carpeta).filePath(nombre), &error)) {
            mensajeError(error);
            return;
        }
    }
}
