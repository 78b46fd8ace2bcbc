/*
 * Builds the toolbar shared by the template libraries and runs its commands on the selected row.
 * CreaListaFiles reads the folder into m_filas and muestraFilas shows it; filaSeleccionada then
 * turns the selection back into an index in m_filas, so the widget and the vector must stay in
 * step. The first listing waits for the first show, when the subclass has built its list widget.
 */
#include "reports/ui/biblioteca_ventana.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "framework/accion_barra.h"
#include "framework/openers.h"
#include "printing/disenador_informes.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The name the designer creates a template under in the libraries.
const QString kNuevoInforme = QStringLiteral("Nuevo.QR2");

} // namespace

// The subclass adds its list under the toolbar through layout(). The listing can't start here:
// muestraFilas is pure virtual and the subclass part doesn't exist yet.
BibliotecaInformes::BibliotecaInformes(const OpcionesVentana& opciones, informes::VistaBiblioteca vista,
                                       QWidget* parent)
    : QWidget(parent), m_opciones(opciones), m_vista(vista)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Generador de informes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    tbopciones = new QToolBar(this);
    tbopciones->setObjectName(QStringLiteral("tbopciones"));
    tbopciones->setIconSize(QSize(20, 20));
    nuevo = accionBarra(tbopciones, "nuevo", QStringLiteral("Crear un nuevo informe"),
                        style()->standardIcon(QStyle::SP_FileIcon));
    editar = accionBarra(tbopciones, "editar", QStringLiteral("Modificar informe"),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    previa = accionBarra(tbopciones, "previa", QStringLiteral("Vista previa informe"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView));
    borrar = accionBarra(tbopciones, "borrar", QStringLiteral("Eliminar informe"),
                         style()->standardIcon(QStyle::SP_TrashIcon));
    tbopciones->addSeparator();
    salir = accionBarra(tbopciones, "salir", QStringLiteral("Salir"),
                        style()->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(tbopciones);
    connect(nuevo, &QAction::triggered, this, &BibliotecaInformes::nuevoClick);
    connect(editar, &QAction::triggered, this, &BibliotecaInformes::editarClick);
    connect(previa, &QAction::triggered, this, &BibliotecaInformes::previaClick);
    connect(borrar, &QAction::triggered, this, &BibliotecaInformes::borrarClick);
    connect(salir, &QAction::triggered, this, &BibliotecaInformes::salirClick);
    resize(900, 600);
}

void BibliotecaInformes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window hidden and shown again gets another show event; the flag keeps its size, rows and
    // selection as they were.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // Once the opener has placed and sized the window (listing the folder lets events run): an MDI
    // child of the main window shows maximised; a pick keeps the dialog it is shown in.
    QTimer::singleShot(0, this, [this] {
        // The cast gives null when the parent is not an MDI child, and the size is then left
        // alone. Having this as the timer's context drops the call if the window is destroyed
        // first.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->showMaximized();
        CreaListaFiles();
    });
}

void BibliotecaInformes::CreaListaFiles()
{
    // The old rows stay in m_filas until the whole folder is read, so a repaint triggered from
    // trasCadaFila still finds rows that match the items on screen.
    m_filas = informes::listaInformes(m_vista, [this] { trasCadaFila(); });
    muestraFilas();
}

void BibliotecaInformes::nuevoClick()
{
    if (printing::DisenadorInformes* disenador = printing::disenador::actual()) {
        disenador->nuevo(kNuevoInforme, this);
        // Runs whether or not the designer saved anything, since nothing it returns is looked at
        // here.
        CreaListaFiles();
    }
}

void BibliotecaInformes::editarClick()
{
    const int fila = filaSeleccionada();
    if (fila < 0)
        return;
    // Picking comes before the designer is asked for, so it works without one. The name is stored
    // before the window closes, and double clicks come through here too.
    if (modoSeleccion()) {
        sesion().informeseleccionado = m_filas[fila].archivo;
        cierra(true);
        return;
    }
    if (printing::DisenadorInformes* disenador = printing::disenador::actual()) {
        disenador->edita(m_filas[fila].archivo, this);
        CreaListaFiles();
    }
}

void BibliotecaInformes::previaClick()
{
    const int fila = filaSeleccionada();
    if (fila < 0)
        return;
    if (printing::DisenadorInformes* disenador = printing::disenador::actual())
        disenador->vistaPrevia(m_filas[fila].archivo);
    lista()->setFocus();
}

void BibliotecaInformes::borrarClick()
{
    const int fila = filaSeleccionada();
    if (fila < 0)
        return;
    if (pregunta(QStringLiteral("¿ Desea eliminar el informe ?"), QStringLiteral("Atención"), MessageButton::No)) {
        // The row is dropped after the deletion succeeds; on failure the list keeps showing the
        // template. quitaFila decides between a new listing and removing the single row.
        if (informes::borraInforme(m_filas[fila].archivo))
            quitaFila(fila);
        else
            mensajeError(QStringLiteral(" No fue posible eliminar el informe. "));
    }
    lista()->setFocus();
}

// The index is ignored because the whole folder is read again.
void BibliotecaInformes::quitaFila(int) { CreaListaFiles(); }

void BibliotecaInformes::olvidaFila(int fila)
{
    // Later rows move down one index, so the widget must be filled again: with five rows, removing
    // 2 turns 3 and 4 into 2 and 3, and the numbers stored in the old items would point at the
    // wrong files.
    m_filas.removeAt(fila);
    muestraFilas();
}

void BibliotecaInformes::salirClick() { cierra(false); }

void BibliotecaInformes::cierra(bool eleccionHecha) { cierraVentanaDe(this, eleccionHecha); }
