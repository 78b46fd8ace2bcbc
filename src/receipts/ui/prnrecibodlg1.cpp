/*
 * Asks for a date, a payment type and a system, and prints the matching receipts through a
 * template. The three choices become a SeleccionImpresionRecibos, which imprimirClick applies to
 * the shared "pena" table, prints from and takes off again. As other code can use that table too,
 * the selection must not outlast the printing. The template chooser and the printing function are
 * replaceable members, so the run can be driven without their usual versions.
 */
#include "receipts/ui/prnrecibodlg1.h"

#include "data/modules.h"
#include "data/rutas.h"
#include "framework/eleccion_plantilla.h"
#include "framework/record_rules.h"
#include "receipts/ui/campos_ventana.h"
#include "receipts/ui/impresion_recibos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kPropuesta = QStringLiteral("recibo_actividades_diarias.qr2");

// The buttons arrive without a parent; the box adopts them, so it also frees them. The button
// group makes them exclude one another inside this box.
QGroupBox* grupo(QWidget* parent, const char* nombre, const QString& titulo, const QList<QRadioButton*>& opciones)
{
    auto* caja = new QGroupBox(titulo, parent);
    caja->setObjectName(QString::fromLatin1(nombre));
    auto* botones = new QButtonGroup(caja);
    auto* layout = new QVBoxLayout(caja);
    for (QRadioButton* opcion : opciones) {
        opcion->setParent(caja);
        botones->addButton(opcion);
        layout->addWidget(opcion);
    }
    return caja;
}

} // namespace

Tprnrecibodlg1::Tprnrecibodlg1(QWidget* parent) : QDialog(parent), abrir(eligePlantillaInforme)
{
    setWindowTitle(QStringLiteral("Impresión de recibos"));
    mfecha = fechaConCalendario(this, "mfecha");

    tipoCaja = new QRadioButton(QStringLiteral("Caja"));
    tipoBanco = new QRadioButton(QStringLiteral("Banco"));
    tipoTodos = new QRadioButton(QStringLiteral("Todos"));
    tipoTodos->setChecked(true);
    mtipo = grupo(this, "mtipo", QStringLiteral(" Tipo "), {tipoCaja, tipoBanco, tipoTodos});
    sistemaMensual = new QRadioButton(QStringLiteral("Mensual"));
    sistemaDiario = new QRadioButton(QStringLiteral("Diario"));
    sistemaMensual->setChecked(true);
    vsistema = grupo(this, "vsistema", QStringLiteral(" Sistema actividades "), {sistemaMensual, sistemaDiario});
    vistaprevia = new QCheckBox(QStringLiteral("Vista previa"), this);
    vistaprevia->setObjectName(QStringLiteral("vistaprevia"));

    auto* botones = new QDialogButtonBox(this);
    // ActionRole keeps the dialog open after printing, so several runs can follow one another.
    imprimir = botones->addButton(QStringLiteral("&Imprimir"), QDialogButtonBox::ActionRole);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setDefault(true);
    cancelar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    connect(imprimir, &QPushButton::clicked, this, &Tprnrecibodlg1::imprimirClick);
    // Connected to the button itself, since nothing here listens to the button box's rejected
    // signal.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* fecha = new QFormLayout();
    fecha->addRow(QStringLiteral("Fecha"), mfecha);
    auto* opciones = new QHBoxLayout();
    opciones->addWidget(mtipo);
    opciones->addWidget(vsistema);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fecha);
    layout->addLayout(opciones);
    layout->addWidget(vistaprevia);
    layout->addWidget(botones);
}

SeleccionImpresionRecibos Tprnrecibodlg1::seleccion() const
{
    using S = SeleccionImpresionRecibos;
    S s;
    s.fecha = mfecha->date();
    s.tipo = tipoCaja->isChecked() ? S::Tipo::Caja : tipoBanco->isChecked() ? S::Tipo::Banco : S::Tipo::Todos;
    s.sistema = sistemaDiario->isChecked() ? S::Sistema::Diario : S::Sistema::Mensual;
    return s;
}

// Applies the selection, asks for the template and prints, in that order. An empty file name, from
// a cancelled choice or a missing `abrir`, ends the run, and the guard still restores the table.
void Tprnrecibodlg1::imprimirClick()
{
    engine::Table& recibos = dm1()->dataset(QStringLiteral("pena"));
    protegido([&] {
        // Printed or not, the receipts are in their primary order again, whole.
        const auto restaura = qScopeGuard([&recibos] { protegido([&recibos] { SeleccionImpresionRecibos::quita(recibos); }); });
        // The guard above is already in place, so a selection that fails halfway is undone too.
        // Its own inner protegido is there because an exception leaving a destructor would end the
        // program.
        seleccion().aplica(recibos);
        const QString fichero = abrir ? abrir(this, rutas().dirinformes, kPropuesta) : QString();
        // A file that is not a template of ours prints nothing.
        printing::Informe informe;
        if (fichero.isEmpty() || !informe.carga(fichero))
            return;
        printing::ImpresionPlantilla peticion;
        peticion.salida = vistaprevia->isChecked() ? printing::SalidaInforme::VistaPrevia
                                                   : printing::SalidaInforme::Impresora;
        peticion.impresora = printing::ImpresoraInforme::Documentos;
        engine::Table* alumnos = &dm1()->dataset(QStringLiteral("alumnos"));
        // The students' table must follow the receipts from band to band, so the hook is set on
        // the report handed to this callback. It refers to tables of the data module, not to
        // locals of this method.
        peticion.alCargar = [&recibos, alumnos](printing::Informe& informe) {
            preparaImpresionRecibos(informe, recibos, *alumnos,
                                    {QStringLiteral("band1"), QStringLiteral("band2"), QStringLiteral("cabecera")}, true);
        };
        imprimeInforme(informe, peticion);
    });
}

void Tprnrecibodlg1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt can send further show events, for instance when a minimised window returns; the table is
    // reset just at the first one.
    if (m_mostrado)
        return;
    m_mostrado = true;
    protegido([] {
        engine::Table& recibos = dm1()->dataset(QStringLiteral("pena"));
        // Drops a selection left on the shared table, so the dialog starts on the first of the
        // whole set of receipts.
        SeleccionImpresionRecibos::quita(recibos);
        recibos.first();
    });
}
