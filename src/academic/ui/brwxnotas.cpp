/*
 * Shows the groups with two more grids below them, and prints one month's marks sheets of the
 * current group. imprimirClick checks the right and asks for the month; imprimeMes then copies the
 * group's sheets from notas.DB into the work table tmpn, gets a template file and hands the loaded
 * template to imprimeInforme. A step that yields nothing ends the job there. The choice of file
 * and the output are function members, so either can be replaced without touching that sequence.
 */
#include "academic/ui/brwxnotas.h"

#include "academic/notas.h"
#include "academic/ui/dlggruposx.h"
#include "academic/ui/impresion_notas.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/eleccion_plantilla.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "printing/imprime_plantilla.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCodigo = QStringLiteral("Codigo");

} // namespace

// The two function members start with the real template chooser and the real printing; whoever
// replaces them must do so before imprimirClick runs.
Tbrwxnotas::Tbrwxnotas(const OpcionesVentana& opciones, QWidget* parent)
    : Twndbrowers(opciones, parent), abrir(eligePlantillaInforme), imprimeInforme(printing::imprimeInforme)
{
    setWindowTitle(QStringLiteral("Notas alumnos"));
    configura(dm1()->dataSource(QStringLiteral("dsgru")),
              {{kCodigo, QStringLiteral("Codigo"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 240, true, {}},
               {QStringLiteral("Horario"), QStringLiteral("Horario"), 140, true, {}},
               {QStringLiteral("nomprof"), QStringLiteral("Profesor"), 180, true, {}}},
              {{QStringLiteral("Codigo"), QString(), true, kCodigo},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")},
               {QStringLiteral("Profesor"), QStringLiteral("pro"), true, QStringLiteral("nomprof")}});
    // The actions are greyed here and haceNuevo and haceBorrar are empty overrides, so a call that
    // reaches those methods by another way than these two actions changes nothing either.
    nuevo->setEnabled(false);
    borrar->setEnabled(false);

    imprimir = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                           QStringLiteral("Imprimir notas grupo en curso"), this);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir notas grupo en curso"));
    // Both inserts go in front of salir, so the bar reads imprimir, separator, salir. Swapping the
    // calls would put the separator before imprimir.
    tbopciones->insertAction(salir, imprimir);
    tbopciones->insertSeparator(salir);
    connect(imprimir, &QAction::triggered, this, &Tbrwxnotas::imprimirClick);

    DBGrid2 = rejillaNotas(this, "DBGrid2", QStringLiteral("dslgru"),
                      {{QStringLiteral("Alumno"), QStringLiteral("Alumno"), 70, true, {}},
                       {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}});
    DBGrid3 = rejillaNotas(this, "DBGrid3", QStringLiteral("dslgnota"),
                      {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), 90, true, {}},
                       {QStringLiteral("Mes"), QStringLiteral("Mes"), 50, true, {}}});
    auto* abajo = new QHBoxLayout();
    abajo->addWidget(DBGrid2, 2);
    abajo->addWidget(DBGrid3, 1);
    // Adding a layout with a stretch needs the QVBoxLayout interface, hence the cast. It holds
    // only as long as the base window's layout is a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(abajo, 1);
    resize(680, 560);

    preparaApertura();
}

void Tbrwxnotas::abreFicha()
{
    abrirficha<Tdlggruposx>();
    DBGrid1->setFocus();
}

void Tbrwxnotas::guardaSeleccion() { sesion().gruposeleccionado = table()->field(kCodigo).asFloat(); }

void Tbrwxnotas::imprimirClick()
{
    // The right comes first: without it nobody is asked for a month.
    if (!derecho(QStringLiteral("E")))
        return;
    const std::optional<int> mes = pideEntero(QStringLiteral("Notas del mes"), QStringLiteral("Mes"), 1, 12);
    if (!mes)
        return;
    ejecuta([this, mes] { imprimeMes(*mes); });
}

void Tbrwxnotas::imprimeMes(int mes)
{
    engine::Table& grupos = *table();
    ajustafinal(grupos);
    if (grupos.isEmpty())
        return;
    engine::Table& tmpn = dm1()->dataset(QStringLiteral("tmpn"));
    engine::Table hojas(grupos.database(), QStringLiteral("notas.DB"));
    hojas.open();
    // A result of 0 stops here, before the user is asked for a template that would have nothing to
    // print.
    if (notas::copiaHojasMes(tmpn, hojas, grupos.field(kCodigo).asFloat(), mes) == 0)
        return;
    const QString fichero = abrir ? abrir(this, rutas().dirinformes, QStringLiteral("notas_mensuales_grupo.qr2")) : QString();
    // A file that is not a template of ours prints nothing.
    printing::Informe informe;
    if (fichero.isEmpty() || !informe.carga(fichero))
        return;
    // Back to the first row, wherever the copy left the cursor.
    tmpn.first();
    printing::ImpresionPlantilla peticion;
    peticion.salida = printing::SalidaInforme::SegunIniReleido;
    // The marks are prepared in the report passed to the hook, not in informe directly. tmpn can
    // be captured by reference because it belongs to dm1(), not to this call.
    peticion.alCargar = [&tmpn](printing::Informe& cargado) { preparaMarcasNotas(cargado, tmpn); };
    imprimeInforme(informe, peticion);
}
