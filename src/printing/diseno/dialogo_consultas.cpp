/*
 * Edits the template's queries through one set of editors, which shows a single query at a time.
 * m_consultas holds the data and m_actual tells which query the editors belong to, -1 for none.
 * guardaActual() copies the editors back into that query and must run before m_actual moves,
 * before a test and before the queries are read. Adding and deleting rebuild the list through
 * muestraLista(), which ends in seleccionada() to load the editors.
 */
#include "printing/diseno/dialogo_consultas.h"

#include "core/message_service.h"
#include "printing/diseno/botones_dialogo.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace printing::diseno {

namespace {

QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of these instead of "Aceptar".
    b->setAutoDefault(false);
    return b;
}

} // namespace

DialogoConsultas::DialogoConsultas(std::vector<QuerySpec> consultas, QWidget* padre)
    : QDialog(padre), m_consultas(std::move(consultas))
{
    setWindowTitle(QStringLiteral("Consultas del informe"));
    resize(900, 600);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("consultas"));
    m_anadir = boton(this, QStringLiteral("Añadir"), "anadir");
    m_renombrar = boton(this, QStringLiteral("Renombrar"), "renombrar");
    m_borrar = boton(this, QStringLiteral("Eliminar"), "borrar");

    m_sql = new QPlainTextEdit(this);
    m_sql->setObjectName(QStringLiteral("sql"));
    m_sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sql->setPlaceholderText(QStringLiteral("SELECT Codigo, Nombre FROM alumnos WHERE Codigo >= :desde"));

    m_parametros = new QTableWidget(0, 2, this);
    m_parametros->setObjectName(QStringLiteral("parametros"));
    m_parametros->setHorizontalHeaderLabels({QStringLiteral("Parámetro"), QStringLiteral("Expresión")});
    m_parametros->horizontalHeader()->setStretchLastSection(true);
    m_parametros->verticalHeader()->hide();
    // Room for the header and four rows: with a header of 25 pixels and rows of 30, at least 145.
    m_parametros->setMinimumHeight(m_parametros->horizontalHeader()->sizeHint().height() +
                                   4 * m_parametros->verticalHeader()->defaultSectionSize());
    m_anadirParametro = boton(this, QStringLiteral("Añadir parámetro"), "anadirParametro");
    m_quitarParametro = boton(this, QStringLiteral("Quitar parámetro"), "quitarParametro");

    m_probar = boton(this, QStringLiteral("Probar"), "probar");
    m_resultado = new QLabel(this);
    m_resultado->setObjectName(QStringLiteral("resultado"));
    m_resultado->setWordWrap(true);
    // Lets the user select a database error with the mouse and copy it.
    m_resultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_filas = new QTableWidget(this);
    m_filas->setObjectName(QStringLiteral("filas"));
    m_filas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_filas->verticalHeader()->hide();

    m_botones = botonesAceptarCancelar(this);

    auto* izquierda = new QWidget(this);
    auto* columnaLista = new QVBoxLayout(izquierda);
    columnaLista->setContentsMargins(0, 0, 0, 0);
    columnaLista->addWidget(new QLabel(QStringLiteral("Consultas"), izquierda));
    columnaLista->addWidget(m_lista);
    auto* botonesLista = new QHBoxLayout();
    botonesLista->addWidget(m_anadir);
    botonesLista->addWidget(m_renombrar);
    botonesLista->addWidget(m_borrar);
    columnaLista->addLayout(botonesLista);

    auto* derecha = new QWidget(this);
    auto* columnaConsulta = new QVBoxLayout(derecha);
    columnaConsulta->setContentsMargins(0, 0, 0, 0);
    columnaConsulta->addWidget(new QLabel(QStringLiteral("Texto SQL"), derecha));
    columnaConsulta->addWidget(m_sql, 2);
    auto* grupoParametros = new QGroupBox(QStringLiteral("Parámetros (:nombre en el texto SQL)"), derecha);
    auto* capaParametros = new QVBoxLayout(grupoParametros);
    capaParametros->addWidget(m_parametros);
    auto* botonesParametros = new QHBoxLayout();
    botonesParametros->addWidget(m_anadirParametro);
    botonesParametros->addWidget(m_quitarParametro);
    botonesParametros->addStretch();
    capaParametros->addLayout(botonesParametros);
    columnaConsulta->addWidget(grupoParametros, 1);
    auto* lineaPrueba = new QHBoxLayout();
    lineaPrueba->addWidget(m_probar);
    lineaPrueba->addWidget(m_resultado, 1);
    columnaConsulta->addLayout(lineaPrueba);
    columnaConsulta->addWidget(m_filas, 2);

    auto* division = new QSplitter(this);
    division->addWidget(izquierda);
    division->addWidget(derecha);
    // The first argument is the pane's index: the right pane, with the editors, takes the extra
    // width when the dialog grows.
    division->setStretchFactor(1, 3);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(division);
    todo->addWidget(m_botones);

    connect(m_anadir, &QPushButton::clicked, this, &DialogoConsultas::anadirClick);
    connect(m_renombrar, &QPushButton::clicked, this, &DialogoConsultas::renombrarClick);
    connect(m_borrar, &QPushButton::clicked, this, &DialogoConsultas::borrarClick);
    connect(m_probar, &QPushButton::clicked, this, &DialogoConsultas::probarClick);
    connect(m_anadirParametro, &QPushButton::clicked, this, [this] {
        const int fila = m_parametros->rowCount();
        m_parametros->insertRow(fila);
        // The cells need items of their own: editItem() opens the name cell at once, and an
        // inserted row has none.
        m_parametros->setItem(fila, 0, new QTableWidgetItem());
        m_parametros->setItem(fila, 1, new QTableWidgetItem());
        m_parametros->setCurrentCell(fila, 0);
        m_parametros->editItem(m_parametros->item(fila, 0));
    });
    connect(m_quitarParametro, &QPushButton::clicked, this, [this] {
        if (m_parametros->currentRow() >= 0)
            m_parametros->removeRow(m_parametros->currentRow());
    });
    connect(m_lista, &QListWidget::currentRowChanged, this, &DialogoConsultas::seleccionada);

    // Shows the first query. With no queries the row becomes -1, which empties and disables the
    // editors.
    muestraLista(0);
}

void DialogoConsultas::muestraLista(int seleccion)
{
    // clear() and setCurrentRow() would emit currentRowChanged and run seleccionada() on a
    // half-built list. With the signals blocked, it is called once, by hand, at the end.
    const QSignalBlocker bloqueo(m_lista);
    m_lista->clear();
    for (const QuerySpec& consulta : m_consultas.consultas())
        m_lista->addItem(consulta.name);
    // The positions may have shifted, so the editors no longer belong to a known query. Without
    // this, the guardaActual() inside seleccionada() would write the old text over whichever query
    // now has that index.
    m_actual = -1;
    // Keeps the row within the list: after deleting row 2 of three, count is 2 and row 1 is
    // selected; an empty list gives -1.
    const int fila = std::min(seleccion, m_lista->count() - 1);
    m_lista->setCurrentRow(fila);
    seleccionada(fila);
}

void DialogoConsultas::seleccionada(int fila)
{
    // The editors still hold the previous query, so they are saved while m_actual points to it;
    // moving m_actual first would store its text in the new one.
    guardaActual();
    m_actual = fila;
    limpiaPrueba();
    const bool hay = fila >= 0;
    // "Añadir" is not in this list, as it must work with no query selected.
    for (QWidget* w : std::initializer_list<QWidget*>{m_renombrar, m_borrar, m_sql, m_parametros, m_anadirParametro,
                                                       m_quitarParametro, m_probar})
        w->setEnabled(hay);
    m_parametros->setRowCount(0);
    if (!hay) {
        m_sql->clear();
        return;
    }
    const QuerySpec& consulta = m_consultas.consultas().at(static_cast<size_t>(fila));
    m_sql->setPlainText(consulta.sql);
    for (const QueryParameter& p : consulta.parameters) {
        const int i = m_parametros->rowCount();
        m_parametros->insertRow(i);
        auto* nombre = new QTableWidgetItem(p.name);
        nombre->setData(Qt::UserRole, p.value); // a value the printing code sets is kept
        m_parametros->setItem(i, 0, nombre);
        m_parametros->setItem(i, 1, new QTableWidgetItem(p.expression));
    }
}

void DialogoConsultas::guardaActual()
{
    // Nothing to save when no query is being edited, as on the first call from the constructor.
    if (m_actual < 0 || m_actual >= static_cast<int>(m_consultas.consultas().size()))
        return;
    const auto indice = static_cast<size_t>(m_actual);
    m_consultas.ponSql(indice, m_sql->toPlainText());
    std::vector<QueryParameter> parametros;
    for (int i = 0; i < m_parametros->rowCount(); ++i) {
        // A table cell can be without an item; it then counts as empty text. Rows added by hand
        // carry no value under UserRole, so their parameter gets an invalid QVariant and depends
        // on its expression.
        const QTableWidgetItem* nombre = m_parametros->item(i, 0);
        const QTableWidgetItem* expresion = m_parametros->item(i, 1);
        parametros.push_back({nombre ? nombre->text().trimmed() : QString(),
                              expresion ? expresion->text().trimmed() : QString(),
                              nombre ? nombre->data(Qt::UserRole) : QVariant()});
    }
    m_consultas.ponParametros(indice, std::move(parametros));
}

std::optional<QString> DialogoConsultas::pideNombre(const QString& titulo, const QString& inicial)
{
    const PromptAnswer respuesta =
        MessageService::instance().prompt({titulo, QStringLiteral("Nombre de la consulta:"), inicial, false});
    // Cancelling gives nothing, while accepting an empty text returns it, so that the name check
    // can explain the refusal.
    if (!respuesta.accepted)
        return std::nullopt;
    return respuesta.text;
}

void DialogoConsultas::anadirClick()
{
    // Saved before the prompt, because muestraLista() below drops the link between the editors and
    // their query.
    guardaActual();
    const std::optional<QString> nombre = pideNombre(QStringLiteral("Nueva consulta"), QString());
    if (!nombre)
        return;
    if (const QString error = m_consultas.anade(*nombre); !error.isEmpty()) {
        mensajeAviso(error);
        return;
    }
    m_actual = -1;
    // anade() appends, so the last row is the new query.
    muestraLista(static_cast<int>(m_consultas.consultas().size()) - 1);
    m_sql->setFocus();
}

void DialogoConsultas::renombrarClick()
{
    if (m_actual < 0)
        return;
    guardaActual();
    const auto indice = static_cast<size_t>(m_actual);
    const std::optional<QString> nombre =
        pideNombre(QStringLiteral("Renombrar consulta"), m_consultas.consultas().at(indice).name);
    if (!nombre)
        return;
    if (const QString error = m_consultas.renombra(indice, *nombre); !error.isEmpty()) {
        mensajeAviso(error);
        return;
    }
    // A rename keeps the position, so changing the row's text is enough and the editors stay as
    // they are. The name is read back from the list because renombra() trims it.
    m_lista->item(m_actual)->setText(m_consultas.consultas().at(indice).name);
}

void DialogoConsultas::borrarClick()
{
    if (m_actual < 0)
        return;
    const int fila = m_actual;
    // The editors are not saved, as their query is going away. Asking for the same row then
    // selects the query that followed it, or the new last one.
    m_consultas.borra(static_cast<size_t>(fila));
    m_actual = -1;
    muestraLista(fila);
}

void DialogoConsultas::limpiaPrueba()
{
    m_resultado->clear();
    m_filas->clear();
    // clear() removes the items and headers but keeps the table's size, so the rows and columns
    // are set to zero apart.
    m_filas->setRowCount(0);
    m_filas->setColumnCount(0);
}

void DialogoConsultas::probarClick()
{
    if (m_actual < 0)
        return;
    // The test runs on what is typed now, even if the dialog is cancelled later.
    guardaActual();
    muestraPrueba(pruebaConsulta(m_consultas.consultas().at(static_cast<size_t>(m_actual)), kFilasDePrueba));
}

void DialogoConsultas::muestraPrueba(const PruebaConsulta& prueba)
{
    limpiaPrueba();
    if (!prueba.error.isEmpty()) {
        m_resultado->setStyleSheet(QStringLiteral("color: #b00000;"));
        m_resultado->setText(prueba.error);
        return;
    }
    // Removes the red that an earlier error may have left on the label.
    m_resultado->setStyleSheet(QString());
    // This is the full count, so the label may say "250 filas" over a table of kFilasDePrueba
    // rows.
    const QString filas = prueba.totalFilas == 1 ? QStringLiteral("1 fila")
                                                 : QStringLiteral("%1 filas").arg(prueba.totalFilas);
    m_resultado->setText(QStringLiteral("%1. Columnas: %2").arg(filas, prueba.columnas.join(QStringLiteral(", "))));
    m_filas->setColumnCount(static_cast<int>(prueba.columnas.size()));
    // Labels go to existing columns, so the column count is set first.
    m_filas->setHorizontalHeaderLabels(prueba.columnas);
    m_filas->setRowCount(static_cast<int>(prueba.filas.size()));
    for (int f = 0; f < static_cast<int>(prueba.filas.size()); ++f)
        for (int c = 0; c < prueba.filas[static_cast<size_t>(f)].size(); ++c)
            m_filas->setItem(f, c, new QTableWidgetItem(prueba.filas[static_cast<size_t>(f)][c]));
}

std::vector<QuerySpec> DialogoConsultas::consultas()
{
    // Saving here is why this getter is not const: text typed since the last change of row would
    // otherwise be lost.
    guardaActual();
    return m_consultas.consultas();
}

void DialogoConsultas::accept()
{
    guardaActual();
    if (const auto fallo = m_consultas.compruebaTodas()) {
        // Selecting the faulty query loads it into the editors before the message appears, so the
        // user returns to the one that needs correcting. The dialog stays open, and later faults
        // show up on the next try.
        m_lista->setCurrentRow(static_cast<int>(fallo->indice));
        mensajeAviso(fallo->motivo);
        return;
    }
    QDialog::accept();
}

} // namespace printing::diseno
