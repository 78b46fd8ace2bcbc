/*
 * Shows the groups in the base window's grid with a second grid of members below, and adds a print
 * command to the toolbar. The base window drives opening, picking, deleting and printing, and
 * calls the overrides here for the steps that differ for groups. Printing works on the same table
 * the grid shows: it is narrowed to one group for the report and then put back, so the two share
 * one cursor.
 */
#include "academic/ui/brwgrupos.h"

#include "academic/grupos.h"
#include "academic/ui/dlggrupos.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "printing/imprime_plantilla.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCodigo = QStringLiteral("Codigo");

// Looked up through dm1() at the call, so no table reference is kept between uses.
engine::Table& miembros() { return dm1()->dataset(QStringLiteral("lgrupos")); }

} // namespace

Tbrwgrupos::Tbrwgrupos(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Grupos"));
    configura(dm1()->dataSource(QStringLiteral("dsgrupos")),
              {{kCodigo, QStringLiteral("Codigo"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 240, true, {}},
               {QStringLiteral("Horario"), QStringLiteral("Horario"), 140, true, {}},
               {QStringLiteral("nomprof"), QStringLiteral("Profesor"), 180, true, {}}},
              {{QStringLiteral("Codigo"), QString(), true, kCodigo},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")}});
    // New numbers follow siguientecodigo: never one given before, so that the students, hours and
    // receipts that still name a deleted group never attach to a new one.
    setCampoCodigo(kCodigo);

    imprimir = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Imprimir grupo"), this);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir grupo"));
    // Both inserts go in front of salir, which gives the order imprimir, separator, salir.
    tbopciones->insertAction(salir, imprimir);
    tbopciones->insertSeparator(salir);
    connect(imprimir, &QAction::triggered, this, &Tbrwgrupos::imprimirClick);

    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setTableModel(new TableModel(dm1()->dataSource(QStringLiteral("dslgrupos")), DBGrid2));
    DBGrid2->tableModel()->setLayout({{QStringLiteral("Alumno"), QStringLiteral("Alumno"), 70, true, {}},
                                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}});
    DBGrid2->applyColumnWidths();
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    // The cast relies on the base window having installed a QVBoxLayout; a different layout there
    // would break this line.
    static_cast<QVBoxLayout*>(layout())->addWidget(DBGrid2, 1);
    resize(640, 520);

    preparaApertura();
}

void Tbrwgrupos::abreFicha()
{
    abrirficha<Tdlggrupos>();
    DBGrid1->setFocus();
}

// The group number is stored as a number, not as text like the codes of students and price lists.
void Tbrwgrupos::guardaSeleccion() { sesion().gruposeleccionado = table()->field(kCodigo).asFloat(); }

void Tbrwgrupos::haceBorrar()
{
    ajustafinal(*table());
    // An empty table returns before the question is put, so the user is not asked to confirm
    // deleting nothing.
    if (table()->isEmpty() || !confirmaborrado())
        return;
    borraGrupo(*table());
}

void Tbrwgrupos::imprimirClick() { imprimeGrupo(printing::imprimePlantilla); }

void Tbrwgrupos::imprimeGrupo(const SalidaInforme& salida)
{
    // The class name is needed: the QAction member imprimir hides the base method of the same
    // name.
    Twndbrowers::imprimir([&] {
        engine::Table& grupos = *table();
        ajustafinal(grupos);
        if (grupos.isEmpty())
            return;
        // Copied before the cursor moves, because it serves as both ends of the range and later
        // finds the row again.
        const QVariant codigo = grupos.field(kCodigo).value();
        // Whatever happens while printing, the grid comes back with every group in the order
        // chosen in "indice", on the group printed.
        const auto vuelve = [&] {
            // The range goes first so the whole table is back, then the order, then the row.
            // Controls come back last, so the grid does not show the steps in between.
            grupos.cancelRange();
            seleccionaIndice(indice->currentIndex());
            grupos.locate(kCodigo, codigo);
            grupos.enableControls();
        };
        grupos.disableControls();
        try {
            grupos.cancelRange();
            grupos.setIndexName(QString());
            // Equal ends leave a single code: for group 12 the range runs from 12 to 12.
            grupos.setRange({codigo}, {codigo});
            grupos.first();
            // The user may have left the lower grid on another row, so the members are rewound
            // before the report reads them.
            miembros().first();
            printing::ImpresionPlantilla peticion;
            peticion.plantilla = QStringLiteral("grupos.qr2");
            peticion.salida = printing::SalidaInforme::SegunIniReleido;
            salida(peticion);
        } catch (...) {
            // The table is restored before the error travels on, so whoever reports it finds the
            // grid usable again.
            vuelve();
            throw;
        }
        vuelve();
    });
}
