/*
 * Builds an expression editor: a text box with buttons that type fields, functions and operators
 * into it. The buttons end in `inserta`, which writes at the cursor and gives the focus back to
 * the text, so clicks and typing can be mixed. `expresion()` returns the trimmed text, and both
 * `comprobarClick` and `accept` hand it to `compruebaExpresion`, whose empty answer means that the
 * text is valid. The first shows the verdict in a label and leaves the dialog open; the second
 * warns and refuses to close.
 */
#include "printing/diseno/dialogo_expresion.h"

#include "core/message_service.h"
#include "printing/diseno/botones_dialogo.h"
#include "printing/diseno/dialogos_diseno.h"
#include "printing/diseno/expresion_diseno.h"
#include "printing/expression.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing::diseno {

namespace {

constexpr int kColumnasBotones = 6;

// The operators of expressions, as the buttons insert them.
const QStringList& operadores()
{
    static const QStringList lista = {QStringLiteral("+"),  QStringLiteral("-"),   QStringLiteral("*"),
                                      QStringLiteral("/"),  QStringLiteral("="),   QStringLiteral("<>"),
                                      QStringLiteral("<"),  QStringLiteral(">"),   QStringLiteral("<="),
                                      QStringLiteral(">="), QStringLiteral("AND"), QStringLiteral("OR"),
                                      QStringLiteral("NOT"), QStringLiteral("("),  QStringLiteral(")")};
    return lista;
}

// The object name is the visible text because `boton` searches by it. Push buttons in a QDialog
// are auto-default, so without `setAutoDefault(false)` Enter could press an insert button instead
// of the dialog's default one.
QPushButton* botonInsertar(QWidget* padre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(texto);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// `m_plantilla` is a reference, read again whenever the field picker is opened, so the template
// must outlive the dialog.
DialogoExpresion::DialogoExpresion(const QString& expresion, const ReportTemplate& plantilla, QWidget* padre)
    : QDialog(padre), m_plantilla(plantilla)
{
    setWindowTitle(QStringLiteral("Expresión"));
    resize(620, 420);

    m_texto = new QPlainTextEdit(expresion, this);
    m_texto->setObjectName(QStringLiteral("expresion"));
    m_texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_texto->setTabChangesFocus(true);
    m_campo = new QPushButton(QStringLiteral("Insertar campo..."), this);
    m_campo->setObjectName(QStringLiteral("campo"));
    m_campo->setAutoDefault(false);
    m_comprobar = new QPushButton(QStringLiteral("Comprobar"), this);
    m_comprobar->setObjectName(QStringLiteral("comprobar"));
    m_comprobar->setAutoDefault(false);
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("estado"));
    m_estado->setWordWrap(true);

    auto* funciones = new QGroupBox(QStringLiteral("Funciones"), this);
    auto* rejillaFunciones = new QGridLayout(funciones);
    int n = 0;
    for (const ExpressionFunction& f : expressionFunctions()) {
        QPushButton* b = botonInsertar(funciones, f.name);
        b->setToolTip(f.aggregate.has_value() ? QStringLiteral("Total de las filas de una banda") : QString());
        // A function with arguments leaves the cursor between its parentheses: for "SUM" the text
        // "SUM()" goes in and the cursor steps back 1. With `arguments` equal to 0 the cursor
        // stays after the closing parenthesis.
        const bool conArgumentos = f.arguments != 0;
        // `f` is captured by copy, as the click comes long after the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, f, conArgumentos] {
            inserta(f.name + QStringLiteral("()"), conArgumentos ? 1 : 0);
        });
        // Row by division and column by remainder fill the grid six to a row: the eighth button
        // has n = 7 and lands on row 1, column 1.
        rejillaFunciones->addWidget(b, n / kColumnasBotones, n % kColumnasBotones);
        ++n;
    }
    auto* operadoresGrupo = new QGroupBox(QStringLiteral("Operadores"), this);
    auto* rejillaOperadores = new QGridLayout(operadoresGrupo);
    n = 0;
    for (const QString& op : operadores()) {
        QPushButton* b = botonInsertar(operadoresGrupo, op);
        // Word operators get a space on each side so that they don't merge with their neighbours:
        // AND after "x" gives "x AND ". Symbols go in bare. `front()` needs a non-empty text,
        // which each entry of the list is.
        const bool palabra = op.front().isLetter();
        connect(b, &QPushButton::clicked, this, [this, op, palabra] {
            inserta(palabra ? QLatin1Char(' ') + op + QLatin1Char(' ') : op);
        });
        rejillaOperadores->addWidget(b, n / kColumnasBotones, n % kColumnasBotones);
        ++n;
    }

    m_botones = botonesAceptarCancelar(this);

    auto* lineaComprobar = new QHBoxLayout();
    lineaComprobar->addWidget(m_campo);
    lineaComprobar->addWidget(m_comprobar);
    lineaComprobar->addWidget(m_estado, 1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_texto, 1);
    todo->addLayout(lineaComprobar);
    todo->addWidget(funciones);
    todo->addWidget(operadoresGrupo);
    todo->addWidget(m_botones);

    // The empty dataset offers the fields of every one. A cancelled picker returns nothing and the
    // text stays untouched.
    connect(m_campo, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> campo = eligeCampo(m_plantilla, QString(), this))
            inserta(*campo);
    });
    connect(m_comprobar, &QPushButton::clicked, this, &DialogoExpresion::comprobarClick);
    // A verdict holds only for the text it was given on, so an edit clears it.
    connect(m_texto, &QPlainTextEdit::textChanged, m_estado, &QLabel::clear);
    m_texto->setFocus();
    // Starting at the end makes the first insertion continue the expression received instead of
    // going before it.
    m_texto->moveCursor(QTextCursor::End);
}

QString DialogoExpresion::expresion() const { return m_texto->toPlainText().trimmed(); }

QPushButton* DialogoExpresion::boton(const QString& texto) const
{
    // The loop only serves to take the first match; an empty list falls through to nullptr.
    for (QPushButton* b : findChildren<QPushButton*>(texto))
        return b;
    return nullptr;
}

void DialogoExpresion::inserta(const QString& texto, int retroceso)
{
    // `textCursor()` returns a copy, so the moved cursor must be set back or the step back would
    // be lost. `insertText` replaces a selection if there is one.
    QTextCursor cursor = m_texto->textCursor();
    cursor.insertText(texto);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, retroceso);
    m_texto->setTextCursor(cursor);
    m_texto->setFocus();
}

void DialogoExpresion::comprobarClick()
{
    const QString motivo = compruebaExpresion(expresion());
    m_estado->setStyleSheet(motivo.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    m_estado->setText(motivo.isEmpty() ? QStringLiteral("La expresión es correcta.") : motivo);
}

void DialogoExpresion::accept()
{
    if (const QString motivo = compruebaExpresion(expresion()); !motivo.isEmpty()) {
        mensajeAviso(motivo);
        return;
    }
    QDialog::accept();
}

} // namespace printing::diseno
