/*
 * Builds the widgets that backup pages share and hands them back as plain pointers, while Qt's
 * parent tree owns them. Typed settings sit beside a folder tree, with the archive list below.
 * Picking a folder in the tree writes its path into the source field; nothing here carries typed
 * text back to the tree, so muestraCarpeta exists to move the tree to a given path. That function
 * relies on the model creaListaCarpetas installs.
 */
#include "backup/ui/pagina_copia.h"

#include "backup/lista_archivo.h"
#include "backup/ui/lista_zip.h"

#include <QCheckBox>
#include <QFileSystemModel>

#include <memory>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

// The length limit also cuts text set from code: a 300-character path keeps its first 255
// characters.
QLineEdit *campo(const char *nombre, QWidget *parent) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(nombre));
    edit->setMaxLength(255);
    return edit;
}

// The warning follows the box through its toggled signal, so it also appears when code checks the
// box, for instance while loading settings. It starts hidden to match the unchecked box.
QCheckBox *casillaSinCifrado(const char *nombre, QWidget *grupo, QFormLayout *filas) {
    auto *casilla = new QCheckBox(QStringLiteral("El servidor no tiene conexión cifrada"), grupo);
    casilla->setObjectName(QString::fromLatin1(nombre));
    auto *aviso = new QLabel(QStringLiteral("¡Atención! La contraseña viajará sin cifrar."), grupo);
    aviso->setToolTip(QStringLiteral("Sin conexión cifrada, cualquiera que vea el tráfico de la red puede leer el usuario y la "
                                     "contraseña. Márquelo solo si el servidor no admite otra cosa."));
    aviso->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("aviso"));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    aviso->setVisible(false);
    QObject::connect(casilla, &QCheckBox::toggled, aviso, &QWidget::setVisible);
    filas->addRow(casilla);
    filas->addRow(aviso);
    return casilla;
}

// The model is a child of the view and is destroyed with it. Anything that becomes the current
// row, by mouse, keyboard or code, is written to destino with the platform's separators.
QTreeView *creaListaCarpetas(const QString &nombre, QLineEdit *destino, QWidget *parent) {
    auto *vista = new QTreeView(parent);
    vista->setObjectName(nombre);
    auto *modelo = new QFileSystemModel(vista);
    modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo->setRootPath(QString());
    vista->setModel(modelo);
    // Column 0 holds the name; size, type and date are hidden, leaving a plain folder tree.
    for (int c = 1; c < modelo->columnCount(); ++c)
        vista->hideColumn(c);
    vista->header()->hide();
    vista->setSortingEnabled(true);
    vista->sortByColumn(0, Qt::AscendingOrder);
    // This must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    QObject::connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, destino,
                     [modelo, destino](const QModelIndex &actual) {
                         // Losing the current row leaves the text in destino as it was.
                         if (actual.isValid())
                             destino->setText(QDir::toNativeSeparators(modelo->filePath(actual)));
                     });
    return vista;
}

// The cast is unchecked, so lista must come from creaListaCarpetas or carry a QFileSystemModel
// directly, with no proxy between. A path the model cannot find leaves the tree unchanged.
void muestraCarpeta(QTreeView *lista, const QString &carpeta) {
    const auto *modelo = static_cast<const QFileSystemModel *>(lista->model());
    const QModelIndex indice = modelo->index(QDir::fromNativeSeparators(carpeta));
    if (!indice.isValid())
        return;
    // Walks from the nearest parent up to the root: for C:/datos/fotos it expands C:/datos, then
    // C:/.
    for (QModelIndex padre = indice.parent(); padre.isValid(); padre = padre.parent())
        lista->expand(padre);
    // Changing the current row also fires the connection to destino, so the source field receives
    // this path.
    lista->setCurrentIndex(indice);
    lista->scrollTo(indice);
    // The model reads folders in the background and sorts them as they arrive: until the user
    // picks another folder, the source is brought back into view after each of those moves.
    const QString ruta = modelo->filePath(indice);
    // Keeps the path rather than the index, because a QModelIndex may go stale when the model
    // loads or sorts; the row is looked up again each time.
    auto enVista = [lista, modelo, ruta] {
        const QModelIndex actual = modelo->index(ruta);
        if (lista->currentIndex() == actual)
            lista->scrollTo(actual, QAbstractItemView::PositionAtCenter);
    };
    const auto carga = QObject::connect(modelo, &QFileSystemModel::directoryLoaded, lista, enVista);
    const auto orden = QObject::connect(modelo, &QAbstractItemModel::layoutChanged, lista, enVista);
    QObject::connect(lista->selectionModel(), &QItemSelectionModel::currentChanged, lista,
                     [carga, orden, modelo, ruta](const QModelIndex &actual) {
                         if (modelo->filePath(actual) != ruta) {
                             QObject::disconnect(carga);
                             QObject::disconnect(orden);
                         }
                     });
}

// Expects a pagina without a layout, since it installs its own. The returned struct owns nothing
// and may be copied freely, but its pointers last only as long as the page's widgets.
PaginaCopia PaginaCopia::crea(QWidget *pagina, const Nombres &n, QWidget *extra) {
    PaginaCopia p;
    auto *general = new QGroupBox(QStringLiteral(" General "), pagina);
    auto *formulario = new QFormLayout(general);
    formulario->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    p.origen = campo(n.origen, general);
    p.archivo = campo(n.archivo, general);
    p.comentario = campo(n.comentario, general);
    p.clave = campo(n.clave, general);
    p.clave->setEchoMode(QLineEdit::Password);
    p.seleccion = new QCheckBox(QStringLiteral("Seleccionar archivos"), general);
    p.seleccion->setObjectName(QString::fromLatin1(n.seleccion));
    formulario->addRow(QStringLiteral("Carpeta a copiar"), p.origen);
    formulario->addRow(QStringLiteral("Nombre conjunto"), p.archivo);
    formulario->addRow(QStringLiteral("Comentario"), p.comentario);
    formulario->addRow(QStringLiteral("Contraseña"), p.clave);
    formulario->addRow(p.seleccion);

    auto *carpetas = new QGroupBox(QStringLiteral(" Carpetas "), pagina);
    p.directorio = creaListaCarpetas(QString::fromLatin1(n.directorio), p.origen, carpetas);
    (new QVBoxLayout(carpetas))->addWidget(p.directorio);

    p.lista = new ListaZip(lista_archivo::cabecerasCopia(), QString::fromLatin1(n.lista), pagina);

    auto *arriba = new QHBoxLayout;
    // The paths and the comment are long texts: the general fields get the most room.
    arriba->addWidget(general, 3);
    // Without extra the row splits 3:2 between the settings and the folders; with it, 3:2:2, about
    // 300, 200 and 200 pixels of 700 if the minimum sizes allow.
    if (extra)
        arriba->addWidget(extra, 2);
    arriba->addWidget(carpetas, 2);
    auto *columna = new QVBoxLayout(pagina);
    columna->addLayout(arriba);
    columna->addWidget(p.lista, 1);
    return p;
}
