/*
 * Browses the report catalogue kept in a database table and keeps it in step with the template
 * files. New and edit sessions run inside guardadoDurante, which catches the name the designer
 * saves under; anota then records that name in the catalogue and moves the grid to it. Deleting
 * removes the file before the record, and bprocesarClick brings the catalogue up to date from the
 * whole folder.
 */
#include "reports/ui/brwreport.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/database.h"
#include "framework/accion_barra.h"
#include "framework/record_rules.h"
#include "printing/disenador_informes.h"
#include "printing/imprime_plantilla.h"
#include "reports/biblioteca_informes.h"
#include "reports/catalogo_informes.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>

namespace {

// Positions in the index list given to configura, where Informe comes first and Título second;
// reordering that list means changing these too.
constexpr int kIndiceInforme = 0;
constexpr int kIndiceTitulo = 1;

// Runs a designer session and gives the bare file name the designer last saved under (empty when
// it saved nothing); the hook the designer had is put back afterwards.
QString guardadoDurante(printing::DisenadorInformes& disenador, const std::function<void()>& sesionDisenador)
{
    QString guardado;
    // The hook writes to a local variable by reference, so it must not outlive this call. A later
    // save in the same session overwrites the earlier name.
    auto anterior = std::exchange(disenador.alGuardar, [&guardado](const QString& nombre) { guardado = nombre; });
    // The guard puts the old hook back even when the session throws.
    const auto restaura = qScopeGuard([&] { disenador.alGuardar = std::move(anterior); });
    sesionDisenador();
    return guardado;
}

} // namespace

Tbrwreport::Tbrwreport(const OpcionesVentana& opciones, QWidget* parent) : Tbrwstd(opciones, parent)
{
    setWindowTitle(QStringLiteral("Generador de Informes"));
    // The first list describes the grid columns and the second the selectable indexes. Their
    // orders differ: Titulo is column 0 but index 1.
    configura(dm1()->dataSource(QStringLiteral("dslistados")),
              {{QStringLiteral("Titulo"), QStringLiteral("Título"), 320, true, {}},
               {QStringLiteral("Informe"), QStringLiteral("Informe"), 260, true, {}}},
              {{QStringLiteral("Informe"), QString(), false, QStringLiteral("Informe")},
               {QStringLiteral("Título"), QStringLiteral("title"), false, QStringLiteral("Titulo")}});

    tbopciones->addSeparator();
    previa = accionBarra(tbopciones, "previa", QStringLiteral("Vista previa informe"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bdef = accionBarra(tbopciones, "bdef", QStringLiteral("Pasar a informes definidos"),
                       style()->standardIcon(QStyle::SP_ArrowRight));
    bdef->setEnabled(false);
    bprocesar = accionBarra(tbopciones, "bprocesar", QStringLiteral("Procesar carpeta informe"),
                            style()->standardIcon(QStyle::SP_BrowserReload));
    connect(previa, &QAction::triggered, this, &Tbrwreport::previaClick);
    connect(bprocesar, &QAction::triggered, this, &Tbrwreport::bprocesarClick);

    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tbrwreport::tituloPulsado);
    resize(700, 480);

    preparaApertura();
    // The window starts on the title index.
    seleccionaIndice(kIndiceTitulo);
}

void Tbrwreport::tituloPulsado(int columna)
{
    // Goes by field name because column and index numbers don't match: a click on the title
    // column, 0 in the initial layout, must select index 1. Any other field leaves the order as it
    // is.
    const QString campo = DBGrid1->tableModel()->gridLayout().value(columna).field;
    if (campo == QLatin1String("Informe"))
        seleccionaIndice(kIndiceInforme);
    else if (campo == QLatin1String("Titulo"))
        seleccionaIndice(kIndiceTitulo);
}

// Gives an empty string both for an empty table and for a stored name that esNombrePlantilla
// rejects; haceEditar and previaClick take that as nothing to open.
QString Tbrwreport::informeActual()
{
    engine::Table& listados = *table();
    ajustafinal(listados);
    if (listados.isEmpty())
        return {};
    const QString nombre = listados.field(QStringLiteral("Informe")).asString().trimmed();
    return printing::esNombrePlantilla(nombre) ? nombre : QString();
}

void Tbrwreport::anota(const QString& guardado)
{
    // The designer saved nothing, so neither the catalogue nor the grid position changes.
    if (guardado.isEmpty())
        return;
    engine::Table& listados = *table();
    try {
        informes::anotaInforme(listados.database(), guardado);
    } catch (const std::exception&) {
        mensajeError(QStringLiteral("Error al grabar listado"));
        return;
    }
    // The name was recorded through the database, not through this table object, so the table is
    // refreshed before the search for the row.
    listados.refresh();
    listados.locate({QStringLiteral("Informe")}, {guardado});
}

void Tbrwreport::haceNuevo()
{
    printing::DisenadorInformes* disenador = printing::disenador::actual();
    if (!disenador)
        return;
    // A session closed without saving gives an empty name, which anota ignores.
    anota(guardadoDurante(*disenador, [&] { disenador->nuevo(QString(), this); }));
}

void Tbrwreport::haceEditar()
{
    const QString informe = informeActual();
    printing::DisenadorInformes* disenador = printing::disenador::actual();
    if (informe.isEmpty() || !disenador)
        return;
    // guardadoDurante returns just the saved name, so the designer's own result comes out through
    // this captured variable. When it is false, a caught name is not recorded. The name may differ
    // from the one opened, and the catalogue then gets the name saved last.
    bool editado = false;
    const QString guardado = guardadoDurante(*disenador, [&] { editado = disenador->edita(informe, this); });
    if (editado)
        anota(guardado);
}

void Tbrwreport::haceBorrar()
{
    engine::Table& listados = *table();
    ajustafinal(listados);
    if (listados.isEmpty() || !confirmaborrado())
        return;
    // The file goes first: if that fails, the record stays and the template can still be reached
    // from the grid. Deleting the record first could leave a file that the catalogue no longer
    // lists.
    if (!informes::borraInforme(informeActual())) {
        mensajeError(QStringLiteral(" No fue posible eliminar el informe. "));
        return;
    }
    listados.deleteRecord();
}

void Tbrwreport::previaClick()
{
    ejecuta([this] {
        engine::Table& listados = *table();
        ajustafinal(listados);
        // Tells the user when the catalogue is empty, a case informeActual alone would not
        // distinguish from a rejected name.
        if (listados.isEmpty()) {
            mensajeInformacion(QStringLiteral("No existe informe"));
            return;
        }
        const QString informe = informeActual();
        if (printing::DisenadorInformes* disenador = printing::disenador::actual(); disenador && !informe.isEmpty())
            disenador->vistaPrevia(informe);
    });
}

void Tbrwreport::bprocesarClick()
{
    engine::Table& listados = *table();
    try {
        // The callback keeps the window painting while the folder is processed, and excluding user
        // input stops a second click from starting another run inside this one.
        informes::procesaCarpeta(listados.database(),
                                 [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (const std::exception& error) {
        // Refreshes on failure too, before the message opens, so the grid behind it shows what the
        // table holds.
        listados.refresh();
        mensajeError(QStringLiteral("No fue posible procesar la carpeta de informes; el catálogo queda como "
                                    "estaba.\n\n%1")
                         .arg(QString::fromUtf8(error.what())));
        return;
    }
    listados.refresh();
    listados.first();
    mensajeInformacion(QStringLiteral(" Proceso finalizado "));
}

void Tbrwreport::guardaSeleccion()
{
    // Uses the same session field as the library windows in pick mode, trimmed so that surrounding
    // spaces don't become part of the file name.
    sesion().informeseleccionado = table()->field(QStringLiteral("Informe")).asString().trimmed();
}
