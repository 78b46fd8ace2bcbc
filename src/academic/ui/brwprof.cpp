#include "academic/ui/brwprof.h"

#include "academic/pestanas_letra.h"
#include "academic/ui/dlgprof.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

#include <QLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>

namespace {
constexpr int kIndiceNombre = 1;
}

Tbrwprof::Tbrwprof(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Profesores"));
    configura(dm1()->dataSource(QStringLiteral("dsprof")),
              {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 220, true, {}},
               {QStringLiteral("TELEFONO"), QStringLiteral("Tel #1"), 90, true, {}},
               {QStringLiteral("TELEFONO1"), QStringLiteral("Tel #2"), 90, true, {}},
               {QStringLiteral("FAX"), QStringLiteral("Fax"), 90, true, {}},
               {QStringLiteral("EMAIL"), QStringLiteral("e mail"), 160, true, {}}},
              {{QStringLiteral("Código "), QString(), true, QStringLiteral("CODIGO")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("NOMBRE")}});
    // New numbers follow siguientecodigo: never one given before, so the activities, hours and
    // cash rows of a deleted teacher never attach to a new one.
    setCampoCodigo(QStringLiteral("CODIGO"));

    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    TabSet1->setFocusPolicy(Qt::NoFocus);
    TabSet1->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 14px; padding: 2px 4px; }"
                                          "QTabBar::tab:selected { background: red; color: white; }"));
    for (const QString& pestana : pestanasLetra())
        TabSet1->addTab(pestana);
    layout()->addWidget(TabSet1);
    connect(TabSet1, &QTabBar::currentChanged, this, &Tbrwprof::TabSet1Change);
    connect(DBGrid1->tableModel(), &QAbstractItemModel::modelReset, this, &Tbrwprof::sigueRango);

    preparaApertura();
}

void Tbrwprof::TabSet1Change(int pestana)
{
    const QScopedValueRollback aplicando(m_aplicandoPestana, true);
    seleccionaIndice(kIndiceNombre);
    const std::optional<RangoTexto> rango = rangoPestana(TabSet1->tabText(pestana));
    ejecuta([&] {
        if (rango)
            table()->setRange({rango->desde}, {rango->hasta});
        else
            table()->cancelRange();
    });
}

void Tbrwprof::sigueRango()
{
    if (m_aplicandoPestana || !table() || table()->hasRange() || TabSet1->currentIndex() == 0)
        return;
    const QSignalBlocker quieto(TabSet1);
    TabSet1->setCurrentIndex(0);
}

void Tbrwprof::abreFicha()
{
    abrirficha<Tdlgprof>();
    DBGrid1->setFocus();
}

void Tbrwprof::guardaSeleccion() { sesion().profesorseleccionado = table()->field(QStringLiteral("CODIGO")).asFloat(); }
