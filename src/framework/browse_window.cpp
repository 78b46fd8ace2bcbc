/*
 * Runs a list window over one table: a toolbar, an index selector, an incremental search box and a
 * grid. The constructor builds and wires the widgets without data; configura must then supply the
 * table, columns and indexes, and preparaApertura sets the opening order and geometry. Buttons,
 * menu and grid requests for new, edit and delete meet in the same click handlers, which check the
 * user's right before the hace methods touch the table. In pick mode, opening a row records the
 * choice and closes the window. Layout and geometry are saved when it closes or is destroyed.
 */
#include "framework/browse_window.h"

#include "core/message_service.h"
#include "data/derechos.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "framework/record_rules.h"
#include "framework/margin_menu.h"
#include "framework/openers.h"
#include "framework/window_settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

Twndbrowers::Twndbrowers(const OpcionesVentana& opciones, QWidget* parent) : QWidget(parent), m_opciones(opciones)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    tbopciones = new QToolBar(this);
    tbopciones->setObjectName(QStringLiteral("tbopciones"));
    tbopciones->setIconSize(QSize(20, 20));
    const auto action = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* a = tbopciones->addAction(style()->standardIcon(icon), hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        return a;
    };
    nuevo = action("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    editar = action("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    borrar = action("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    tbopciones->addSeparator();
    QAction* primero = action("primero", QStringLiteral("Primero"), QStyle::SP_MediaSkipBackward);
    QAction* anterior = action("anterior", QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward);
    QAction* siguiente = action("siguiente", QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward);
    QAction* ultimo = action("ultimo", QStringLiteral("Último"), QStyle::SP_MediaSkipForward);
    tbopciones->addSeparator();
    salir = action("salir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    auto* search = new QHBoxLayout();
    search->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    clave = new QLineEdit(this);
    clave->setObjectName(QStringLiteral("clave"));
    clave->setToolTip(QStringLiteral("Buscar..."));
    clave->setMaxLength(30);
    search->addWidget(clave, 1);
    indice = new QComboBox(this);
    indice->setObjectName(QStringLiteral("indice"));
    indice->setToolTip(QStringLiteral("Selector de indices de busqueda"));
    search->addWidget(indice);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Leaving the search box, with Tab or Enter, goes to the grid (on the row found).
    setTabOrder(clave, DBGrid1);

    RxPopupMenu1 = new MarginMenu(QStringLiteral("Pumbrel"), this);
    RxPopupMenu1->addAction(QStringLiteral("Nuevo"), this, &Twndbrowers::nuevoClick);
    RxPopupMenu1->addAction(QStringLiteral("Editar"), this, &Twndbrowers::editarClick);
    RxPopupMenu1->addAction(QStringLiteral("Suprimir"), this, &Twndbrowers::borrarClick);
    RxPopupMenu1->addSeparator();
    RxPopupMenu1->addAction(QStringLiteral("Salir"), this, &Twndbrowers::salirClick);

    layout->addWidget(tbopciones);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);

    connect(nuevo, &QAction::triggered, this, &Twndbrowers::nuevoClick);
    connect(editar, &QAction::triggered, this, &Twndbrowers::editarClick);
    connect(borrar, &QAction::triggered, this, &Twndbrowers::borrarClick);
    connect(salir, &QAction::triggered, this, &Twndbrowers::salirClick);
    // Builds a slot for one cursor step. `step` is copied into the slot because this call has
    // ended by the time it runs, and m_table is tested on each click because configura sets it
    // later.
    const auto move = [this](void (engine::Cursor::*step)()) {
        return [this, step] { ejecuta([&] { if (m_table) (m_table->*step)(); }); };
    };
    connect(primero, &QAction::triggered, this, move(&engine::Cursor::first));
    connect(anterior, &QAction::triggered, this, move(&engine::Cursor::prior));
    connect(siguiente, &QAction::triggered, this, move(&engine::Cursor::next));
    connect(ultimo, &QAction::triggered, this, move(&engine::Cursor::last));
    // textEdited reports typing but not setText or clear, so putting the text in capitals does not
    // call this slot again. setText sends the caret to the end, hence the saved position.
    connect(clave, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int position = clave->cursorPosition();
        clave->setText(text.toUpper());
        clave->setCursorPosition(position);
        claveChange(clave->text());
    });
    connect(clave, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(); });
    // Entering the search box from elsewhere in the window starts a new search.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // `old` is null when the focus comes back from another application, so the text typed
        // stays.
        if (now == clave && old && isAncestorOf(old))
            clave->clear();
    });
    // activated follows a choice by the user and not setCurrentIndex, so seleccionaIndice does not
    // trigger itself.
    connect(indice, &QComboBox::activated, this, &Twndbrowers::seleccionaIndice);
    connect(DBGrid1, &DataGrid::openRequested, this, &Twndbrowers::onOpenRequested);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Twndbrowers::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Twndbrowers::borrarClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RxPopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    resize(640, 420);
}

Twndbrowers::~Twndbrowers() { guardaAjustes(); }

void Twndbrowers::configura(engine::DataSource* source, const GridLayout& columnas, const QVector<IndiceBusqueda>& indices)
{
    m_source = source;
    // A data set that is not a Table leaves m_table null: the grid still gets its source, while
    // search, movement and record commands do nothing.
    m_table = dynamic_cast<engine::Table*>(source->dataSet());
    m_columnasDisenadas = columnas;
    m_indices = indices;
    m_model = new TableModel(source, this);
    m_model->setLayout(window_settings::loadGrid(claveAjustes(), columnas));
    DBGrid1->setTableModel(m_model);
    indice->clear();
    for (const IndiceBusqueda& entry : indices)
        indice->addItem(entry.titulo);
}

// The class name at run time, so a derived window with its own meta-object keeps its settings
// apart.
QString Twndbrowers::claveAjustes() const { return QString::fromLatin1(metaObject()->className()); }

void Twndbrowers::preparaApertura()
{
    ejecuta([this] {
        // A range left from an earlier use would hide rows.
        if (m_table && m_table->hasRange())
            m_table->cancelRange();
        // Opens on the first index; a pick window with two or more opens on the second unless
        // ordenporcodigo is set.
        int entry = 0;
        if (modoSeleccion() && m_indices.size() > 1 && !sesion().ordenporcodigo)
            entry = 1;
        seleccionaIndice(entry);
    });
    const QByteArray geometry = window_settings::loadGeometry(claveAjustes());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

// The index is set before its fields are read, because an entry without `campo` highlights the
// first field of the index then active. Positions out of range, such as -1, are ignored.
void Twndbrowers::seleccionaIndice(int entry)
{
    if (entry < 0 || entry >= m_indices.size() || !m_table)
        return;
    indice->setCurrentIndex(entry);
    ejecuta([&] {
        m_table->setIndexName(m_indices[entry].indice);
        QString highlighted = m_indices[entry].campo;
        if (highlighted.isEmpty() && !m_table->indexFields().isEmpty())
            highlighted = m_table->indexFields().first();
        m_model->setHighlightedField(highlighted);
    });
    clave->setFocus();
}

void Twndbrowers::siguienteIndice()
{
    if (m_indices.isEmpty())
        return;
    // Cleared by hand: if the box already has the focus, setFocus changes nothing and the
    // focusChanged slot does not run.
    clave->clear();
    // Wraps round: with three entries, position 2 gives (2 + 1) % 3 = 0.
    seleccionaIndice((indice->currentIndex() + 1) % static_cast<int>(m_indices.size()));
}

// Runs on each typed change, so the cursor closes in on the row as the text grows. Empty text
// leaves the cursor where it is, and so does "12A" on a numeric index.
void Twndbrowers::claveChange(const QString& texto)
{
    const int entry = indice->currentIndex();
    if (!m_table || entry < 0 || texto.isEmpty())
        return;
    ejecuta([&] {
        if (m_indices[entry].numerico) {
            bool ok = false;
            const qlonglong code = texto.toLongLong(&ok);
            if (ok) // a text that is not a number is ignored
                m_table->findNearest({code});
        } else {
            m_table->findNearest({texto});
        }
    });
}

bool Twndbrowers::derecho(const QString& letra)
{
    return opcion().isEmpty() || tienederecho(sesion().usuarioactual, opcion(), letra);
}

void Twndbrowers::ejecuta(const std::function<void()>& command) { protegido(command); }

void Twndbrowers::nuevoClick()
{
    if (derecho(QStringLiteral("M")))
        ejecuta([this] { haceNuevo(); });
}

void Twndbrowers::editarClick()
{
    if (derecho(QStringLiteral("F")))
        ejecuta([this] { haceEditar(); });
}

void Twndbrowers::borrarClick()
{
    if (derecho(QStringLiteral("B")))
        ejecuta([this] { haceBorrar(); });
}

void Twndbrowers::imprimir(const std::function<void()>& command)
{
    if (derecho(QStringLiteral("I")))
        ejecuta(command);
}

void Twndbrowers::salirClick() { cierraVentana(); }

void Twndbrowers::onOpenRequested()
{
    if (!modoSeleccion()) {
        editarClick();
        return;
    }
    if (!m_table || m_table->isEmpty())
        return;
    // The choice is recorded and m_picked set before closing, since cierraVentana hands m_picked
    // on.
    guardaSeleccion();
    m_picked = true;
    cierraVentana();
}

void Twndbrowers::haceNuevo()
{
    if (!m_table)
        return;
    // Goes back to the first index so that last() means the end of that order.
    if (!m_indices.isEmpty())
        seleccionaIndice(0);
    m_table->last();
    // Worked out before append, while the cursor still stands on the last row.
    const qlonglong code = m_campoCodigo.isEmpty() ? 0 : siguientecodigo(*m_table, m_campoCodigo);
    m_table->append();
    if (!m_campoCodigo.isEmpty())
        m_table->field(m_campoCodigo).setValue(code);
    abreFicha();
}

void Twndbrowers::haceEditar()
{
    if (!m_table)
        return;
    ajustafinal(*m_table);
    if (m_table->isEmpty())
        return;
    m_table->edit();
    abreFicha();
}

void Twndbrowers::haceBorrar()
{
    if (!m_table)
        return;
    ajustafinal(*m_table);
    // The question comes second, so an empty table does not ask.
    if (m_table->isEmpty() || !confirmaborrado())
        return;
    m_table->deleteRecord();
}

void Twndbrowers::cierraVentana() { cierraVentanaDe(this, m_picked); }

// Both closeEvent and the destructor call this; the flag makes the first call the one that counts.
// Without a model, as before configura, the geometry alone is saved.
void Twndbrowers::guardaAjustes()
{
    if (m_settingsSaved)
        return;
    m_settingsSaved = true;
    window_settings::saveGeometry(claveAjustes(), saveGeometry());
    if (m_model)
        window_settings::saveGrid(claveAjustes(), DBGrid1->currentLayout());
}

void Twndbrowers::closeEvent(QCloseEvent* event)
{
    guardaAjustes();
    QWidget::closeEvent(event);
}

// Keys arrive here when the focused widget leaves them unhandled; returning without the base call
// keeps them from going on to the parent.
void Twndbrowers::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        siguienteIndice();
        return;
    }
    // Esc leaves the list as it leaves a record dialog (in pick mode, without a choice).
    if (event->key() == Qt::Key_Escape) {
        cierraVentana();
        return;
    }
    QWidget::keyPressEvent(event);
}
