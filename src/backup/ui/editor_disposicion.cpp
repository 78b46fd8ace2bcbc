#include "backup/ui/editor_disposicion.h"

#include "backup/grabadora.h"
#include "backup/informacion_disco.h"
#include "backup/ui/arbol_disposicion.h"
#include "core/message_service.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void menu(QWidget *vista, const QString &borrar, const QString &refrescar, QObject *receptor,
          const std::function<void()> &alBorrar, const std::function<void()> &alRefrescar) {
    vista->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *b = new QAction(borrar, vista);
    b->setShortcut(QKeySequence::Delete);
    b->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(b, &QAction::triggered, receptor, alBorrar);
    auto *r = new QAction(refrescar, vista);
    r->setShortcut(Qt::Key_F5);
    r->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(r, &QAction::triggered, receptor, alRefrescar);
    vista->addActions({b, r});
}

} // namespace

TfrmDiscLayout::TfrmDiscLayout(Grabadora &grabadora, QWidget *parent) : QDialog(parent), m_grabadora(grabadora) {
    setObjectName(QStringLiteral("frmDiscLayout"));
    setWindowTitle(QStringLiteral("Eliminar archivos o carpetas"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *columna = new QVBoxLayout(this);
    const ArbolYRejilla vistas = creaArbolYRejilla(*this, *columna,
                                                   {QStringLiteral("Nombre archivo"), QStringLiteral("Tamaño   "),
                                                    QStringLiteral("   Fehca & Hora "), QStringLiteral("  Hora")},
                                                   {254, 71, 141});
    m_tvDir = vistas.arbol;
    m_fl = vistas.rejilla;
    menu(m_fl, QStringLiteral("Borrar"), QStringLiteral("Refresca"), this, [this] { borraArchivo(); }, [this] { refresca(); });
    menu(m_tvDir, QStringLiteral("Borrar"), QStringLiteral("Refrescar"), this, [this] { borraCarpeta(); }, [this] { refresca(); });
    connect(m_tvDir, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { muestraCarpeta(n); });

    auto *cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("bClose"));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);

    columna->addWidget(cerrar, 0, Qt::AlignRight);
    refresca();
}

void TfrmDiscLayout::refresca() {
    llenaArbolDisposicion(*m_tvDir, m_grabadora);
    muestraCarpeta(m_tvDir->currentItem());
}

void TfrmDiscLayout::muestraCarpeta(QTreeWidgetItem *nodo) {
    if (!nodo)
        return;
    m_carpeta = rutaNodo(nodo);
    m_fl->clear();
    for (const EntradaDisposicion &e : m_grabadora.entradas(m_carpeta)) {
        const FilaEntrada fila = filaEntrada(e);
        anadeFilaEntrada(*m_fl, {fila.nombre, fila.tamano, fila.fecha}, e);
    }
}

void TfrmDiscLayout::borraArchivo() {
    const QTreeWidgetItem *fila = m_fl->currentItem();
    if (!fila)
        return;
    const QString nombre = nombreFila(fila);
    if (filaEsCarpeta(fila)) {
        mensajeInformacion(QStringLiteral("No puede eliminar el directorio, ") + nombre +
                           QStringLiteral(" es un directorio, utilice el arbol para borrarlo"));
        return;
    }
    m_grabadora.eliminaArchivo(rutaEntrada(m_carpeta, nombre));
    muestraCarpeta(m_tvDir->currentItem());
}

void TfrmDiscLayout::borraCarpeta() {
    const QString ruta = rutaNodo(m_tvDir->currentItem());
    // The root is the disc itself, not a folder that can be taken out.
    if (ruta == QLatin1String("/"))
        return;
    m_grabadora.eliminaCarpeta(ruta);
    refresca();
}
