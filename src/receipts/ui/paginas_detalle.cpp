/*
 * Supplies the pieces shared by windows that show a receipt's detail: the month choices, the grid
 * of daily lines and the two-page tab widget. The caller builds the pages, with lineasDiarias for
 * the daily one if it likes, and hands them to paginasDetalle.
 */
#include "receipts/ui/paginas_detalle.h"

#include "data/helpers_texto.h"
#include "framework/db_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

QVector<DbChoice> mesesDelCurso()
{
    static const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                         "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    QVector<DbChoice> meses;
    for (int i = 0; i < 12; ++i) {
        // Shifts the calendar to start in October: i = 0 gives 9 % 12 + 1 = 10, i = 3 gives 12 %
        // 12 + 1 = 1 (January) and i = 11 gives 20 % 12 + 1 = 9.
        const int mes = (i + 9) % 12 + 1;
        meses << DbChoice{QString::fromLatin1(kMeses[mes - 1]), mes};
    }
    return meses;
}

QWidget* lineasDiarias(QWidget* parent, engine::DataSource* fuente, bool soloVer, bool totales)
{
    auto* pagina = new QWidget(parent);
    auto* lineas = new QGridLayout(pagina);
    lineas->setVerticalSpacing(1);
    QStringList titulos = {QStringLiteral("Descripción"), QStringLiteral("Días"), QStringLiteral("Precio")};
    // Titles and prefixes run in parallel: the column number c picks both, and the tests on c
    // below depend on this order.
    QStringList prefijos = {QStringLiteral("Des"), QStringLiteral("D"), QStringLiteral("P")};
    if (totales) {
        titulos << QStringLiteral("Total");
        prefijos << QStringLiteral("atotal");
    }
    for (int c = 0; c < titulos.size(); ++c)
        lineas->addWidget(new QLabel(titulos[c], pagina), 0, c);
    for (int i = 1; i <= 9; ++i) {
        for (int c = 0; c < prefijos.size(); ++c) {
            const QString campo = prefijos[c] + dosCifras(i);
            auto* e = new DbEdit(fuente, campo, pagina);
            e->setObjectName(QStringLiteral("v") + campo);
            if (c == 0) {
                e->setUpperCase(true);
            } else {
                e->setMaximumWidth(80);
                // Prices and totals get two decimals; the days, column 1, keep the plain format.
                if (c > 1)
                    e->setDisplayFormat(QStringLiteral("#,0.00"));
            }
            // Column 3 exists just with `totales` and is never typed in, even when the rest can be
            // edited.
            if (soloVer || c == 3) {
                e->setReadOnly(true);
                e->setFocusPolicy(Qt::NoFocus);
            }
            lineas->addWidget(e, i, c);
        }
    }
    lineas->setColumnStretch(0, 1);
    return pagina;
}

QTabWidget* paginasDetalle(const QString& nombre, QWidget* parent, QWidget* paginaMensual, QWidget* paginaDiaria,
                           bool esMensual)
{
    auto* paginas = new QTabWidget(parent);
    paginas->setObjectName(nombre);
    paginas->tabBar()->setFocusPolicy(Qt::NoFocus);
    paginas->addTab(paginaMensual, QStringLiteral(" Mensual "));
    paginas->addTab(paginaDiaria, QStringLiteral(" Diario "));
    // The page is chosen before the other is disabled, because QTabWidget moves off a current tab
    // that gets disabled.
    paginas->setCurrentIndex(esMensual ? 0 : 1);
    paginas->setTabEnabled(esMensual ? 1 : 0, false);
    return paginas;
}
