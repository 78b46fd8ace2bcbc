/*
 * Adds to the common receipt listing the choice of date, a payment filter and a range of teachers,
 * and turns them into one query. The constructor builds the controls and ends in FormCreate, which
 * fills both ends of the range from the teachers dataset. When the listing is asked for, consulta
 * reads the controls again into a FiltroRecibosAlumnos, and returns nothing if the dates or a
 * teacher code are not usable.
 */
#include "receipts/ui/dlgrecicli.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/table.h"
#include "framework/elecciones.h"
#include "framework/codigo_con_nombre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kProfesorInexistente = QStringLiteral("Profesor inexistente");
const QString kBrowserProfesores = QStringLiteral("Tbrwprof");

engine::Table& profesores() { return dm1()->dataset(QStringLiteral("prof")); }

} // namespace

Tdlgrecicli::Tdlgrecicli(QWidget* parent)
    : DialogoListadoRecibos(QStringLiteral("Recibos - Alumnos"), QStringLiteral(":/informes/recibos_alumnos.xml"), parent)
{
    setObjectName(QStringLiteral("dlgrecicli"));

    // Inside the constructor this local name hides the inherited fechas() that consulta calls. The
    // box is also the parent of both radio buttons, which is what makes them exclude each other.
    auto* fechas = new QGroupBox(this);
    fechas->setObjectName(QStringLiteral("fechas"));
    fechaEmision = new QRadioButton(QStringLiteral("Fecha emisión"), fechas);
    fechaVencimiento = new QRadioButton(QStringLiteral("Fecha vencimiento"), fechas);
    fechaEmision->setChecked(true);
    auto* fechasLayout = new QHBoxLayout(fechas);
    fechasLayout->addWidget(fechaEmision);
    fechasLayout->addWidget(fechaVencimiento);
    formulario()->addRow(fechas);

    todos = new QCheckBox(QStringLiteral("Todos los recibos"), this);
    todos->setObjectName(QStringLiteral("todos"));
    domiciliados = new QCheckBox(QStringLiteral("Solo recibos domiciliados"), this);
    domiciliados->setObjectName(QStringLiteral("domiciliados"));
    // Check boxes are independent by default; the exclusive group makes them act as a pair, and
    // clicking the ticked one does not clear it.
    m_formaPago = new QButtonGroup(this);
    m_formaPago->setExclusive(true);
    m_formaPago->addButton(todos);
    m_formaPago->addButton(domiciliados);
    todos->setChecked(true);
    auto* formaPago = new QHBoxLayout();
    formaPago->addWidget(todos);
    formaPago->addWidget(domiciliados);
    formulario()->addRow(formaPago);

    profe1 = lineaNombrada(QStringLiteral("profe1"), this);
    profe2 = lineaNombrada(QStringLiteral("profe2"), this);
    nprofe1 = nombreSoloLectura(QStringLiteral("nprofe1"), this);
    nprofe2 = nombreSoloLectura(QStringLiteral("nprofe2"), this);
    bprof1 = botonSeleccion(QStringLiteral("bprof1"), QStringLiteral("Selección"), kBrowserProfesores, this);
    bprof2 = botonSeleccion(QStringLiteral("bprof2"), QStringLiteral("Selección"), kBrowserProfesores, this);
    // Both ends of the range share these options, and so the same teachers dataset and the same
    // error text.
    const CodigoConNombre::Opciones opciones{&profesores(), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), true,
                                             kProfesorInexistente, false, eleccion::profesor, true};
    m_profesor1 = new CodigoConNombre(profe1, nprofe1, opciones);
    m_profesor2 = new CodigoConNombre(profe2, nprofe2, opciones);
    connect(bprof1, &QPushButton::clicked, m_profesor1, &CodigoConNombre::abreSelector);
    connect(bprof2, &QPushButton::clicked, m_profesor2, &CodigoConNombre::abreSelector);
    auto* rango = new QGridLayout();
    int fila = 0;
    for (const auto& [texto, codigo, nombre, boton] : {std::tuple{QStringLiteral("Desde prof"), profe1, nprofe1, bprof1},
                                                        std::tuple{QStringLiteral("Hasta prof"), profe2, nprofe2, bprof2}}) {
        rango->addWidget(new QLabel(texto, this), fila, 0);
        rango->addWidget(codigo, fila, 1);
        rango->addWidget(nombre, fila, 2);
        rango->addWidget(boton, fila, 3);
        ++fila;
    }
    formulario()->addRow(rango);

    // Must come last, as it writes through m_profesor1 and m_profesor2.
    FormCreate();
}

// Proposes the first and last rows as the range: with codes 1, 4 and 9 in that order it shows 1
// and 9. The order is the dataset's own, so the range spans all the codes only while that order is
// by code. With no teachers both ends are left as they were built. The dataset is shared, and it
// is left on its first row.
void Tdlgrecicli::FormCreate()
{
    engine::Table& tabla = profesores();
    if (tabla.isEmpty())
        return;
    tabla.first();
    m_profesor1->muestra(tabla.field(QStringLiteral("CODIGO")).value());
    tabla.last();
    m_profesor2->muestra(tabla.field(QStringLiteral("CODIGO")).value());
    tabla.first();
}

std::optional<ConsultaListado> Tdlgrecicli::consulta()
{
    const std::optional<std::pair<QDate, QDate>> rango = fechas();
    if (!rango)
        return std::nullopt;
    FiltroRecibosAlumnos filtro;
    filtro.desde = rango->first;
    filtro.hasta = rango->second;
    filtro.fecha = fechaVencimiento->isChecked() ? FechaListado::Vencimiento : FechaListado::Emision;
    filtro.soloDomiciliados = domiciliados->isChecked();
    // Each edit is paired with the address of the filter member it fills, so one loop serves both
    // ends. It stops at the first text that gives no number, shows the error, puts the focus there
    // and returns no query, so a half-filled filter is not used.
    for (auto [edit, codigo] : {std::pair{profe1, &filtro.profesorDesde}, std::pair{profe2, &filtro.profesorHasta}}) {
        const std::optional<double> numero = CodigoConNombre::codigoNumerico(edit->text());
        if (!numero) {
            mensajeError(kProfesorInexistente);
            edit->setFocus();
            return std::nullopt;
        }
        *codigo = *numero;
    }
    return consultaRecibosAlumnos(filtro);
}
