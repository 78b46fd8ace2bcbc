/*
 * Lets the user pick a destination course and a set of tables, then copies those tables from the
 * current course after a confirmation. The origin comes from the shared course dataset, while the
 * destination has a table of its own, so moving in the grid leaves the origin where it is.
 * FormCloseQuery checks both codes and asks, and copia does the work and reports progress through
 * the colours of the check boxes. The check boxes run parallel to gruposCopia(), and the code
 * relies on equal positions in both.
 */
#include "shell/ui/dlgcopiar.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/data_source.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/table_model.h"
#include "shell/copiar_tablas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QShowEvent>

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kNombre = QStringLiteral("NOMBRE");

engine::Table &cursos() {
    return dm2()->dataset(QStringLiteral("empresas"));
}

QString describe(engine::Cursor &curso) {
    return curso.field(kCodigo).asString() + QStringLiteral("  (") + curso.field(kNombre).asString() +
           QStringLiteral(")");
}

} // namespace

// The data source holds a plain pointer to the table. Members are initialised in the order the
// class declares them, so m_destinos has to stay declared before m_dsdestinos.
Tdlgcopiar::Tdlgcopiar(QWidget *parent)
    : TWndDatos(parent),
      m_destinos(std::make_unique<engine::Table>(kAliasComun, QStringLiteral("empresas.db"))),
      m_dsdestinos(std::make_unique<engine::DataSource>(QStringLiteral("dsdestinos"), m_destinos.get())) {
    setWindowTitle(QStringLiteral("Copiar tablas"));
    m_destinos->open();

    auto *origen = new QGroupBox(QStringLiteral("Empresa origen"), this);
    engine::DataSource *dsempresas = dm2()->dataSource(QStringLiteral("dsempresas"));
    const auto soloLectura = [&](const QString &campo) {
        auto *edit = new DbEdit(dsempresas, campo, origen);
        edit->setObjectName(QStringLiteral("origen") + campo);
        edit->setReadOnly(true);
        // The origin is display only; without focus it is also skipped by Tab.
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    origenCodigo = soloLectura(kCodigo);
    origenNombre = soloLectura(kNombre);
    origenYear = soloLectura(QStringLiteral("YEAR"));
    auto *datosOrigen = new QFormLayout(origen);
    datosOrigen->addRow(QStringLiteral("Código"), origenCodigo);
    datosOrigen->addRow(QStringLiteral("Nombre"), origenNombre);
    datosOrigen->addRow(QStringLiteral("Año"), origenYear);

    auto *destino = new QGroupBox(QStringLiteral("Empresa destino"), this);
    auto *modelo = new TableModel(m_dsdestinos.get(), destino);
    modelo->setLayout({{kCodigo, kCodigo, 60, true, {}},
                       {kNombre, kNombre, 220, true, {}},
                       {QStringLiteral("YEAR"), QStringLiteral("Año"), 50, true, {}}});
    DBGrid1 = new DataGrid(destino);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(modelo);
    auto *rejilla = new QHBoxLayout(destino);
    rejilla->addWidget(DBGrid1);

    auto *tablas = new QGroupBox(QStringLiteral(" Tablas "), this);
    auto *casillas = new QGridLayout(tablas);
    // Boxes fill columns of five. The size is read before the box is appended, so it is the new
    // box's index: index 7 goes to row 2, column 1.
    for (const GrupoCopia &grupo : gruposCopia()) {
        auto *casilla = new QCheckBox(grupo.titulo, tablas);
        casilla->setObjectName(grupo.control);
        casilla->setChecked(true);
        casillas->addWidget(casilla, grupos.size() % 5, grupos.size() / 5);
        grupos << casilla;
    }

    auto *izquierda = new QVBoxLayout();
    izquierda->addWidget(origen);
    izquierda->addWidget(destino, 1);
    auto *fila = new QHBoxLayout();
    fila->addLayout(izquierda, 1);
    fila->addWidget(tablas);
    body()->addLayout(fila);
}

// Defined here because the unique_ptr members need the complete Table and DataSource types, which
// the header only forward-declares.
Tdlgcopiar::~Tdlgcopiar() = default;

void Tdlgcopiar::showEvent(QShowEvent *event) {
    TWndDatos::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tdlgcopiar::FormShow() {
    m_destinos->first();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// True closes the dialog, which happens on cancel, after a successful copy and also when the
// question is answered with No. An invalid choice or a failed copy keeps it open.
bool Tdlgcopiar::FormCloseQuery(bool aceptado) {
    if (!aceptado)
        return true;
    engine::Table &origen = cursos();
    // An empty table has no row to read, so its code becomes an empty string and the check below
    // refuses it, as it refuses copying a course onto itself.
    const QString codigoOrigen = origen.isEmpty() ? QString() : origen.field(kCodigo).asString();
    const QString codigoDestino = m_destinos->isEmpty() ? QString() : m_destinos->field(kCodigo).asString();
    if (codigoOrigen.isEmpty() || codigoDestino.isEmpty() || codigoDestino == codigoOrigen) {
        mensajeError(QStringLiteral("Empresa no válida"));
        return false;
    }
    const QString aviso = QStringLiteral("Va a copiar tablas desde la empresa\n") + describe(origen) +
                          QStringLiteral("\na la empresa\n") + describe(*m_destinos);
    // No is passed as the button for the question, so that confirming the copy takes a deliberate
    // choice.
    if (!pregunta(aviso, QStringLiteral("Atención"), MessageButton::No))
        return true;
    return copia(codigoOrigen, codigoDestino);
}

// Collects the tables of the checked boxes by position and hands them to the copier, whose
// callbacks colour each box as its table starts and ends. Returns false after a database error,
// which keeps the dialog open for another try.
bool Tdlgcopiar::copia(const QString &origen, const QString &destino) {
    QStringList tablas;
    for (int i = 0; i < grupos.size(); ++i) {
        // Removes the red caption that a failed earlier try may have left.
        colorea(grupos[i], QColor());
        if (grupos[i]->isChecked())
            tablas << gruposCopia()[i].tabla;
    }
    CopiaTablas copiador;
    // Remembers which boxes turned green, because a failure has to take that colour back from
    // them.
    QList<QCheckBox *> copiados;
    copiador.alEmpezar = [this](const QString &tabla) { colorea(grupoDeTabla(tabla), Qt::red); };
    copiador.alTerminar = [&](const QString &tabla) {
        colorea(grupoDeTabla(tabla), Qt::darkGreen);
        copiados << grupoDeTabla(tabla);
    };
    try {
        copiador.copiaEntreCursos(origen, destino, tablas);
        return true;
    } catch (const engine::DbError &error) {
        // Everything was rolled back: only the group that failed keeps its red caption.
        for (QCheckBox *copiado : copiados)
            colorea(copiado, QColor());
        mensajeError(CopiaTablas::mensajeFallo(destino, error));
        return false;
    }
}

// Returns null for a table outside gruposCopia(). colorea dereferences what it gets, so the copier
// must report the same table names it was given.
QCheckBox *Tdlgcopiar::grupoDeTabla(const QString &tabla) const {
    for (int i = 0; i < grupos.size(); ++i)
        if (gruposCopia()[i].tabla == tabla)
            return grupos[i];
    return nullptr;
}

// An invalid colour means no colour of its own: an empty palette makes the box inherit the normal
// one again.
void Tdlgcopiar::colorea(QCheckBox *grupo, const QColor &color) {
    if (!color.isValid()) {
        grupo->setPalette(QPalette());
        return;
    }
    QPalette palette = grupo->palette();
    palette.setColor(QPalette::WindowText, color);
    grupo->setPalette(palette);
    grupo->repaint(); // the copy runs without returning to the event loop
}

void Tdlgcopiar::focusAfterRefusal() {
    DBGrid1->setFocus(Qt::OtherFocusReason);
}
