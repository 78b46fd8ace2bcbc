/*
 * Shows the student list and runs its toolbar commands: clipboard, receipt, card, contract,
 * forecast, filter, fee totals and photo. The grid, the contact panel and the commands work on the
 * same shared student table, so an order, range, filter or row set by one affects the others.
 * Commands that change that state have to put it back, as the card printing does, and the
 * destructor removes the filter and range. Several commands call ajustafinal before they rely on
 * the current row.
 */
#include "academic/ui/brwalum.h"

#include "academic/alumno_nuevo.h"
#include "academic/totales_cargos.h"
#include "academic/ui/dlgalum1.h"
#include "academic/ui/dlgfotoalu.h"
#include "academic/ui/dlgprevision.h"
#include "academic/ui/impresion_alumno.h"
#include "academic/ui/panel_contacto_alumno.h"
#include "academic/ui/tira_letras.h"
#include "core/message_service.h"
#include "data/clave_borrado.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/database.h"
#include "framework/iconos.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/window_registry.h"
#include "receipts/alumno_recibo.h"
#include "receipts/ficha_recibo.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>

namespace {

// Position of the name order in the list given to configura (0 is the code). The letter strip
// receives it, so it must change if those orders are rearranged.
constexpr int kIndiceNombre = 1;
const QString kAlumnos = QStringLiteral("alumnos");
// The receipt record that completes the receipt of "Imprimir Recibo".
const QString kFichaRecibo = QStringLiteral("Tdlgreci");

// The fee column stands out from the rest of the row.
class ColorCuota : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first, since it would overwrite colours set earlier. The
    // column is recognised by its field name, so the highlight follows the fee if the columns are
    // reordered; an index from another kind of model keeps the normal look.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, index);
        const auto* modelo = qobject_cast<const TableModel*>(index.model());
        if (modelo && modelo->gridLayout().value(index.column()).field.compare(QLatin1String("cuota"), Qt::CaseInsensitive) == 0) {
            opcion->backgroundBrush = QColor(255, 242, 204);
            opcion->palette.setColor(QPalette::Text, QColor(0, 0, 128));
            opcion->font.setBold(true);
        }
    }
};

} // namespace

Tbrwalum::Tbrwalum(const OpcionesVentana& opciones, QWidget* parent) : Tbrwstd(opciones, parent)
{
    setWindowTitle(QStringLiteral("Alumnos"));
    configura(dm1()->dataSource(QStringLiteral("dsalumnos")),
              {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 240, true, {}},
               {QStringLiteral("cuota"), QStringLiteral("Cuota"), 70, true, QStringLiteral("#,0.00")},
               {QStringLiteral("Eb"), QStringLiteral("Eb"), 28, true, {}},
               {QStringLiteral("Activo"), QStringLiteral("A"), 24, true, {}},
               {QStringLiteral("Hms"), QStringLiteral("H"), 24, true, {}},
               {QStringLiteral("DOMICILIO"), QStringLiteral("Dirección"), 200, true, {}},
               {QStringLiteral("POBLACION"), QStringLiteral("Población"), 130, true, {}},
               {QStringLiteral("TELEFONO"), QStringLiteral("Tel #1"), 90, true, {}},
               {QStringLiteral("TELEFONO1"), QStringLiteral("Tel #2"), 90, true, {}},
               {QStringLiteral("EMAIL"), QStringLiteral("e mail"), 170, true, {}}},
              // The code is text: the search goes to the code as typed.
              {{QStringLiteral("Codigo"), QString(), false, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")}});
    // The view does not take ownership of a delegate, so the grid is also made its parent and
    // deletes it.
    DBGrid1->setItemDelegate(new ColorCuota(DBGrid1));

    tbopciones->addSeparator();
    copiar = accion("copiar", QStringLiteral("Copiar al portapapeles"), iconoPropio(QStringLiteral("portapapeles")));
    irecibo = accion("irecibo", QStringLiteral("Imprimir Recibo"), iconoPropio(QStringLiteral("recibo_nuevo")));
    // The command proposes a receipt that Aceptar records (raising the counter): the hint says so.
    irecibo->setToolTip(
        QStringLiteral("Imprimir Recibo: un recibo nuevo del alumno con la cuota del mes, que se graba al aceptarlo"));
    // The receipt window is opened by its registered name, so the command is disabled when nothing
    // is registered under it.
    irecibo->setEnabled(ventanas::registrada(kFichaRecibo));
    imprimirCarnet =
        accion("imprimir", QStringLiteral("Imprimir carnet del alumno"), iconoPropio(QStringLiteral("carnet")));
    prevision = accion("prevision", QStringLiteral("Previsión ingresos "), iconoPropio(QStringLiteral("prevision")));
    prnc = accion("prnc", QStringLiteral("Imprimir contrato"), iconoPropio(QStringLiteral("contrato")));
    filtro = accion("filtro", QStringLiteral("Filtrar registro según criterios"),
                    QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogStart)));
    bsumcuotas = accion("bsumcuotas", QStringLiteral("Calcular cuotas "),
                        QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    bperso->setToolTip(QStringLiteral("Configurar"));
    connect(copiar, &QAction::triggered, this, &Tbrwalum::copiarClick);
    connect(irecibo, &QAction::triggered, this, &Tbrwalum::ireciboClick);
    connect(imprimirCarnet, &QAction::triggered, this, &Tbrwalum::imprimirClick);
    connect(prevision, &QAction::triggered, this, &Tbrwalum::previsionClick);
    connect(prnc, &QAction::triggered, this, &Tbrwalum::prncClick);
    connect(filtro, &QAction::triggered, this, &Tbrwalum::filtroClick);
    connect(bsumcuotas, &QAction::triggered, this, &Tbrwalum::bsumcuotasClick);
    vfoto = accion("vfoto", QStringLiteral("Ver fotografia alumno"),
                   QIcon::fromTheme(QStringLiteral("image-x-generic"), style()->standardIcon(QStyle::SP_DesktopIcon)));
    connect(vfoto, &QAction::triggered, this, &Tbrwalum::vfotoClick);

    TabSet1 = new TiraLetras(this, kIndiceNombre, Alfabeto::ConChYLl);
    layout()->addWidget(TabSet1);
    contacto = new PanelContactoAlumno(dm1()->dataSource(QStringLiteral("dsalumnos")), this);
    layout()->addWidget(contacto);
    resize(980, 640);

    preparaApertura();
}

// The strip is a child widget that Qt would delete only after this body. Deleting it here makes
// sure it is gone before the filter and the range are taken off the shared table.
Tbrwalum::~Tbrwalum()
{
    // The other windows find the shared student list whole again.
    delete TabSet1;
    TabSet1 = nullptr;
    if (engine::Table* alumnos = resolveDataset(kAlumnos)) {
        // An exception leaving a destructor would end the program, so a failure to reset the list
        // is dropped.
        try {
            alumnos->setFiltered(false);
            alumnos->setFilter({});
            alumnos->cancelRange();
        } catch (...) {
        }
    }
}

// Adds a toolbar button whose hint is both its text and its tooltip; the object name is the one it
// can be looked up by.
QAction* Tbrwalum::accion(const char* nombre, const QString& pista, const QIcon& icono)
{
    QAction* a = tbopciones->addAction(icono, pista);
    a->setObjectName(QString::fromLatin1(nombre));
    a->setToolTip(pista);
    return a;
}

void Tbrwalum::haceNuevo()
{
    engine::Table& alumnos = *table();
    // Position 0 is the order by code, so the new row is started with the list in that order.
    seleccionaIndice(0);
    ajustafinal(alumnos);
    alumnos.append();
    try {
        ponValoresAlumnoNuevo(alumnos, dm1()->dataset(QStringLiteral("params")), QDate::currentDate());
    } catch (...) {
        // If the initial values cannot be set, the insert is dropped; otherwise the shared table
        // would stay in insert mode for other windows too.
        alumnos.cancel();
        throw;
    }
    abreFicha();
}

void Tbrwalum::haceBorrar()
{
    engine::Table& alumnos = *table();
    ajustafinal(alumnos);
    // An empty list returns before any question is asked. The confirmation and the deletion key
    // must both be passed before the row goes.
    if (alumnos.isEmpty() || !confirmaborrado())
        return;
    if (!pideclaveborrado())
        return;
    alumnos.deleteRecord();
}

void Tbrwalum::abreFicha()
{
    abrirficha<Tdlgalum1>();
    DBGrid1->setFocus();
}

void Tbrwalum::guardaSeleccion() { sesion().alumnoseleccionado = table()->field(QStringLiteral("Codigo")).asString(); }

void Tbrwalum::copiarClick()
{
    engine::Table& alumnos = *table();
    // With no student the clipboard keeps what it had.
    if (alumnos.isEmpty())
        return;
    QString texto;
    // Each field ends in a line break even when blank, so the text has seven lines and a given
    // field keeps its line.
    for (const char* campo : {"Nombre", "CIF", "DOMICILIO", "CPOSTAL", "POBLACION", "TELEFONO", "TELEFONO1"})
        texto += alumnos.field(QString::fromLatin1(campo)).asString() + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(texto);
}

void Tbrwalum::ireciboClick()
{
    // The return for an empty list leaves only the lambda, not this method. The flag stays false
    // then, or when a step inside throws, and the receipt window is not opened.
    bool propuesto = false;
    ejecuta([&] {
        engine::Table& alumnos = *table();
        ajustafinal(alumnos);
        if (alumnos.isEmpty())
            return;
        // recNo counts from 1 while the position passed here counts from 0, so the first row goes
        // in as 0.
        const AlumnoRecibo alumno = AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
        FichaRecibo(dm1()->dataset(QStringLiteral("pena")), dm1()->dataset(QStringLiteral("params")))
            .nuevo(alumno, alumnos.field(QStringLiteral("Prof")).asFloat(), QDate::currentDate());
        propuesto = true;
    });
    if (!propuesto)
        return;
    // The receipt record saves the receipt or drops it. Picking a student from it closes this list
    // (one student list at a time), so nothing of the window is used afterwards.
    if (!ventanas::abre(kFichaRecibo)) {
        // When the window does not open, nobody would accept or drop the proposed receipt, so it
        // is cancelled here. The table is reached through dm1(), not through this window.
        engine::Table& recibos = dm1()->dataset(QStringLiteral("pena"));
        if (recibos.isEditing())
            recibos.cancel();
    }
}

void Tbrwalum::imprimirClick()
{
    imprimir([this] { imprimeCarnet(); });
}

void Tbrwalum::previsionClick() { abrirficha<Tdlgprevision>(); }

void Tbrwalum::prncClick()
{
    // Prints from the row the list stands on, without touching order or range, unlike the card.
    imprimir([this] {
        ajustafinal(*table());
        if (!table()->isEmpty())
            imprimeFicha(QStringLiteral("PfacturaB"));
    });
}

// Narrows the shared list to one student while the card prints, then widens it again. The order
// matters: note the code, drop the old range, freeze the views, register the restore step, and
// only then set the new index and range.
void Tbrwalum::imprimeCarnet()
{
    engine::Table& alumnos = *table();
    ajustafinal(alumnos);
    if (alumnos.isEmpty())
        return;
    // Kept as a copy, because the changes of range and index below may move the current row.
    const QString codigo = alumnos.field(QStringLiteral("Codigo")).asString();
    alumnos.cancelRange();
    alumnos.disableControls();
    // Afterwards, printed or not, the list shows every student again in the chosen order.
    const auto restaura = qScopeGuard([&] {
        try {
            alumnos.cancelRange();
            seleccionaIndice(indice->currentIndex());
        } catch (...) {
        }
        // Stands outside the try blocks so that the views wake up even if the order could not be
        // restored. The blocks themselves are needed because this may run while another exception
        // is unwinding, when a second one would end the program.
        alumnos.enableControls();
        try {
            alumnos.first();
        } catch (...) {
        }
    });
    // The empty name selects the order by code. The range needs it: under the name index the code
    // would be compared with names.
    alumnos.setIndexName(QString());
    alumnos.setRange({codigo}, {codigo});
    alumnos.first();
    imprimeFicha(QStringLiteral("Palmacen"));
}

void Tbrwalum::imprimeFicha(const QString& parametro)
{
    printing::ImpresionPlantilla peticion;
    // The parameter picks the template: "Palmacen" for the card, "PfacturaB" for the contract. An
    // empty result ends the command without printing or a message.
    peticion.plantilla = plantillaFichaAlumno(dm1()->dataset(QStringLiteral("params")), parametro);
    if (peticion.plantilla.isEmpty())
        return;
    peticion.salida = printing::SalidaInforme::SegunIniReleido;
    peticion.impresora = printing::ImpresoraInforme::Documentos;
    engine::Table* alumnos = table();
    // The callback reads the table when it runs, so the caller must have placed the row beforehand
    // and keep it there until imprimeInforme returns.
    peticion.alCargar = [alumnos](printing::Informe& informe) { preparaFichaAlumno(informe, *alumnos); };
    imprimeInforme(peticion);
}

void Tbrwalum::filtroClick()
{
    ejecuta([this] {
        // The title changes only when pide returns true; otherwise it stays as it was. The filter
        // itself is kept in m_filtro, so the title follows its state and not the answer alone.
        if (m_filtro.pide(*table(), this))
            setWindowTitle(m_filtro.activo() ? QStringLiteral("Alumnos (filtrado)") : QStringLiteral("Alumnos"));
    });
}

void Tbrwalum::bsumcuotasClick()
{
    ejecuta([this] {
        engine::Table& alumnos = *table();
        ajustafinal(alumnos);
        // Works from the current row down: started on the fourth student, it leaves the Totalc of
        // the first three as they were.
        calculaTotalesCargos(alumnos);
    });
}

void Tbrwalum::vfotoClick()
{
    engine::Table& alumnos = *table();
    // A photo name made only of spaces counts as no photo, and the window is not opened.
    if (alumnos.isEmpty() || alumnos.field(QStringLiteral("Photo")).asString().trimmed().isEmpty())
        return;
    abrirficha<Tdlgfotoalu>();
}
