/*
 * Shows the fee forecast in a grid of labels that stay blank until the button is pressed.
 * Button1Click obtains a complete PrevisionIngresos and hands it to muestra, which copies it into
 * the labels. Captions, label arrays and the forecast's own arrays share one index per
 * periodicity, so their order must stay the same.
 */
#include "academic/ui/dlgprevision.h"

#include "framework/display_format.h"
#include "framework/record_rules.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The position is the index into efectivo and banco. bloque reads
// PrevisionIngresos::kPeriodicidades entries from here, so a shorter list would be read past its
// end.
const char* const kPeriodicidades[] = {"Mensual", "Bi Mensual", "Trimestral", "Semestral", "Anual", "Semanal"};

// The pattern asks for grouped thousands and two decimals, so a zero amount still shows its
// decimals.
QString importe(double valor) { return formatValue(valor, engine::FieldKind::Money, QStringLiteral("#,0.00")); }

// The label gets no text here; it is a blank framed box, right aligned so that the amounts line
// up, until muestra fills it.
QLabel* valor(QWidget* padre, const QString& nombre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta->setFrameShape(QFrame::StyledPanel);
    etiqueta->setMinimumWidth(90);
    return etiqueta;
}

// A block of the six periodicities: its title, the captions, and a value under each.
void bloque(QGridLayout* rejilla, int fila, const QString& titulo, const QString& prefijo,
            std::array<QLabel*, PrevisionIngresos::kPeriodicidades>& valores, QWidget* padre)
{
    // A block takes three grid rows from fila on: title, captions, values.
    auto* cabecera = new QLabel(titulo, padre);
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    cabecera->setFont(negrita);
    rejilla->addWidget(cabecera, fila, 0, 1, PrevisionIngresos::kPeriodicidades);
    for (int i = 0; i < PrevisionIngresos::kPeriodicidades; ++i) {
        rejilla->addWidget(new QLabel(QString::fromLatin1(kPeriodicidades[i]), padre), fila + 1, i, Qt::AlignCenter);
        // Object names count from 1 while the array counts from 0: efectivo[0] is "efectivo1" and
        // banco[5] is "banco6". Anything that finds the labels by name has to allow for this.
        valores[i] = valor(padre, prefijo + QString::number(i + 1));
        rejilla->addWidget(valores[i], fila + 2, i);
    }
}

} // namespace

Tdlgprevision::Tdlgprevision(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Previsión ingresos"));

    auto* periodicidad = new QGroupBox(QStringLiteral(" Periodicidad "), this);
    auto* rejilla = new QGridLayout(periodicidad);
    bloque(rejilla, 0, QStringLiteral("EFECTIVO"), QStringLiteral("efectivo"), efectivo, periodicidad);
    // Starts at row 3 because the first block fills rows 0 to 2; another row in bloque would have
    // to move this start too.
    bloque(rejilla, 3, QStringLiteral("DOMICILIACION"), QStringLiteral("banco"), banco, periodicidad);

    alumnosEfectivo = valor(this, QStringLiteral("alumnosEfectivo"));
    alumnosBanco = valor(this, QStringLiteral("alumnosBanco"));
    totalEfectivo = valor(this, QStringLiteral("totalEfectivo"));
    totalBanco = valor(this, QStringLiteral("totalBanco"));
    auto* resumen = new QGridLayout();
    resumen->addWidget(new QLabel(QStringLiteral("Nº alumnos pago efectivo"), this), 0, 0);
    resumen->addWidget(alumnosEfectivo, 0, 1);
    resumen->addWidget(new QLabel(QStringLiteral("Nº alumnos pago banco"), this), 1, 0);
    resumen->addWidget(alumnosBanco, 1, 1);
    resumen->addWidget(new QLabel(QStringLiteral("TOTAL EFECTIVO"), this), 0, 3, Qt::AlignCenter);
    resumen->addWidget(totalEfectivo, 1, 3);
    resumen->addWidget(new QLabel(QStringLiteral("TOTAL BANCO"), this), 0, 4, Qt::AlignCenter);
    resumen->addWidget(totalBanco, 1, 4);
    // Column 2 holds nothing and takes the spare width, which keeps the counts on the left and the
    // totals on the right.
    resumen->setColumnStretch(2, 1);

    Button1 = new QPushButton(QStringLiteral("Efectuar previsión"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Return in the dialog runs the forecast.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tdlgprevision::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(periodicidad);
    layout->addLayout(resumen);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}

void Tdlgprevision::Button1Click()
{
    protegido([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Gives the normal cursor back on every way out, including an exception from the forecast.
        // Override cursors stack in Qt, so one left unrestored would keep the whole application on
        // the wait cursor.
        const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The forecast is complete before the first label changes; if it throws, the figures of
        // the previous run stay on screen.
        muestra(previsionIngresos());
    });
}

// Overwrites every figure, so a second run leaves nothing of the first.
void Tdlgprevision::muestra(const PrevisionIngresos& prevision)
{
    for (int i = 0; i < PrevisionIngresos::kPeriodicidades; ++i) {
        efectivo[i]->setText(importe(prevision.efectivo[i]));
        banco[i]->setText(importe(prevision.banco[i]));
    }
    // The counts show like the amounts, with two decimals.
    alumnosEfectivo->setText(importe(prevision.alumnosEfectivo));
    alumnosBanco->setText(importe(prevision.alumnosBanco));
    totalEfectivo->setText(importe(prevision.totalEfectivo()));
    totalBanco->setText(importe(prevision.totalBanco()));
}
