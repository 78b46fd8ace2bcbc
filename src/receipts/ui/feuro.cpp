#include "receipts/ui/feuro.h"

#include "engine/schema.h"
#include "framework/display_format.h"
#include "receipts/conversor_pesetas.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

const QString kFormatoEuros = QStringLiteral(",0.00");
const QString kFormatoPesetas = QStringLiteral(",0");

QString muestra(double valor, const QString& formato)
{
    return formatValue(valor, engine::FieldKind::Number, formato);
}

// A calculator edit: only what an amount is written with, right-aligned, euros with at most the
// two decimals they are shown with; once left, shown in its format.
QLineEdit* importe(const QString& nombre, const QString& formato, QWidget* padre)
{
    auto* edit = new QLineEdit(muestra(0, formato), padre);
    edit->setObjectName(nombre);
    edit->setAlignment(Qt::AlignRight);
    const QString cifras = formato.contains(QLatin1Char('.')) ? QStringLiteral("^[-+]?[0-9.]*(,[0-9]{0,2})?$")
                                                               : QStringLiteral("^[-+]?[0-9.]*$");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(cifras), edit));
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, formato] {
        if (const std::optional<double> valor = conversor_pesetas::leeImporte(edit->text()))
            edit->setText(muestra(*valor, formato));
    });
    return edit;
}

} // namespace

Tfeuro::Tfeuro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("feuro"));
    setWindowTitle(QStringLiteral("Conversor Pts <-> Euros"));

    e = importe(QStringLiteral("e"), kFormatoEuros, this);
    p = importe(QStringLiteral("p"), kFormatoPesetas, this);
    e1 = importe(QStringLiteral("e1"), kFormatoEuros, this);
    p1 = importe(QStringLiteral("p1"), kFormatoPesetas, this);
    e2 = importe(QStringLiteral("e2"), kFormatoEuros, this);
    e2->setReadOnly(true);
    e2->setFocusPolicy(Qt::NoFocus);

    auto* rejilla = new QGridLayout(this);
    const QString titulos[] = {QStringLiteral("A cobrar"), QStringLiteral("Entregado"), QStringLiteral("Cambio")};
    for (int columna = 0; columna < 3; ++columna)
        rejilla->addWidget(new QLabel(titulos[columna], this), 0, columna + 1, Qt::AlignCenter);
    rejilla->addWidget(new QLabel(QStringLiteral("Euros"), this), 1, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Pts"), this), 2, 0);
    rejilla->addWidget(e, 1, 1);
    rejilla->addWidget(p, 2, 1);
    rejilla->addWidget(e1, 1, 2);
    rejilla->addWidget(p1, 2, 2);
    rejilla->addWidget(e2, 1, 3);
    setTabOrder(e, p);
    setTabOrder(p, e1);
    setTabOrder(e1, p1);

    connect(e, &QLineEdit::textChanged, this, &Tfeuro::eChange);
    connect(p, &QLineEdit::textChanged, this, &Tfeuro::pChange);
    connect(e1, &QLineEdit::textChanged, this, &Tfeuro::e1Change);
    connect(p1, &QLineEdit::textChanged, this, &Tfeuro::e1Change);
    // The change follows the amount too, whichever of its two edits was typed in.
    connect(e, &QLineEdit::textChanged, this, &Tfeuro::e1Change);

    adjustSize();
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().topLeft());
}

// The edits lose the focus while the dialog's QWidget part deletes them: nothing of this class may
// answer them by then.
Tfeuro::~Tfeuro()
{
    for (QLineEdit* edit : {e, p, e1, p1})
        edit->disconnect(this);
}

void Tfeuro::abre()
{
    Tfeuro conversor(QApplication::activeWindow());
    conversor.exec();
}

void Tfeuro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    e->setFocus();
    e->selectAll();
}

// Only the edit being typed in converts: the one the program writes is not focused, so the two
// never update each other in turn.
void Tfeuro::eChange()
{
    if (e->hasFocus())
        p->setText(muestra(conversor_pesetas::aPesetas(e->text()), kFormatoPesetas));
}

void Tfeuro::pChange()
{
    if (p->hasFocus())
        e->setText(muestra(conversor_pesetas::aEuros(p->text()), kFormatoEuros));
}

void Tfeuro::e1Change()
{
    e2->setText(muestra(conversor_pesetas::cambio(e->text(), e1->text(), p1->text()), kFormatoEuros));
}
