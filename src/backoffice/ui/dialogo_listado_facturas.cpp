/*
 * Runs an invoice listing from the range the user gives to the finished report. The constructor
 * takes its texts, dataset and picker from the Opciones of the derived dialog, lays out the
 * controls and ends by filling in the default range. Printing then goes through three stages:
 * filtro() reads and checks the controls, m_filas runs the query behind the wait box, and
 * muestraInforme() builds the report over those same rows. A stage that fails ends the run with
 * the dialog still open, so the range can be corrected and printed again.
 */
#include "backoffice/ui/dialogo_listado_facturas.h"

#include "backoffice/ui/informe_facturas.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "engine/table.h"
#include "framework/codigo_con_nombre.h"
#include "framework/db_date_edit.h"
#include "framework/record_rules.h"
#include "framework/wait_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
constexpr int kLargoCodigo = 7;

// The listing's rows and its first and last codes both go through this database, so the default
// range and the report read the same data.
engine::Database& curso() { return dm1()->dataset(QStringLiteral("fpro")).database(); }

// The caption written upwards down the dialog's left side.
class RotuloVertical : public QWidget {
public:
    RotuloVertical(const QString& texto, QWidget* parent) : QWidget(parent), m_texto(texto)
    {
        QFont letra = font();
        letra.setPointSize(16);
        letra.setBold(true);
        setFont(letra);
        // The font must be set before its metrics are read. The text stands on end, so the font's
        // height gives the width and the text's length gives the minimum height: a font 25 pixels
        // high and a caption 90 pixels long make 33 by at least 106.
        setFixedWidth(fontMetrics().height() + 8);
        setMinimumHeight(fontMetrics().horizontalAdvance(m_texto) + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), QColor(0, 0, 128));
        pintor.setPen(Qt::white);
        // The origin moves before the turn, so after rotating by -90 the text starts 8 pixels
        // above the bottom edge and runs upwards. The glyphs then lie to the left of the baseline,
        // which is why it sits half an ascent right of the middle: width 33 and ascent 20 put it
        // at 16 + 10 - 2 = 24.
        pintor.translate(width() / 2 + fontMetrics().ascent() / 2 - 2, height() - 8);
        pintor.rotate(-90);
        pintor.drawText(0, 0, m_texto);
    }

private:
    QString m_texto;
};

} // namespace

DialogoListadoFacturas::DialogoListadoFacturas(const Opciones& opciones, QWidget* parent)
    : QDialog(parent), m_opciones(opciones), m_filas(curso(), opciones.listado)
{
    setWindowTitle(opciones.titulo);
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    salir = barra->addAction(QStringLiteral("Salir"), this, &QDialog::reject);
    salir->setObjectName(QStringLiteral("salir"));
    imprimir = barra->addAction(QStringLiteral("Imprimir informe"), this, &DialogoListadoFacturas::imprimirClick);
    imprimir->setObjectName(QStringLiteral("imprimir"));

    desdefecha = DbDateEdit::unbound(QStringLiteral("desdefecha"), this);
    hastafecha = DbDateEdit::unbound(QStringLiteral("hastafecha"), this);

    mcli1 = lineaNombrada(QStringLiteral("mcli1"), this);
    mcli2 = lineaNombrada(QStringLiteral("mcli2"), this);
    nombre1 = nombreSoloLectura(QStringLiteral("nombre1"), this);
    nombre2 = nombreSoloLectura(QStringLiteral("nombre2"), this);
    bcli1 = botonSeleccion(QStringLiteral("bcli1"), QStringLiteral("Selección"), opciones.browser, this);
    bcli2 = botonSeleccion(QStringLiteral("bcli2"), QStringLiteral("Selección"), opciones.browser, this);
    const CodigoConNombre::Opciones codigos{&dm1()->dataset(opciones.dataset), opciones.campoCodigo, opciones.campoNombre,
                                            true, opciones.noExiste, true, opciones.elige, true};
    // Each end of the range has its own helper over its code edit and name edit. Both take the
    // same options, so they look up the same dataset and use the same picker.
    m_codigo1 = new CodigoConNombre(mcli1, nombre1, codigos);
    m_codigo2 = new CodigoConNombre(mcli2, nombre2, codigos);
    connect(bcli1, &QPushButton::clicked, m_codigo1, &CodigoConNombre::abreSelector);
    connect(bcli2, &QPushButton::clicked, m_codigo2, &CodigoConNombre::abreSelector);

    agrupar = new QCheckBox(opciones.textoAgrupar, this);
    agrupar->setObjectName(QStringLiteral("agrupar"));

    auto* rejilla = new QGridLayout();
    int fila = 0;
    rejilla->addWidget(new QLabel(QStringLiteral("Desde fecha"), this), fila, 0);
    rejilla->addWidget(desdefecha, fila++, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Hasta fecha"), this), fila, 0);
    rejilla->addWidget(hastafecha, fila++, 1);
    // The row number advances only with the last cell, so label, code, button and name share a
    // row. The dates took rows 0 and 1, these take 2 and 3, and the check box below lands on row
    // 4.
    for (const auto& [desde, codigo, nombre, boton] :
         {std::tuple{QStringLiteral("Desde "), mcli1, nombre1, bcli1}, std::tuple{QStringLiteral("Hasta "), mcli2, nombre2, bcli2}}) {
        codigo->setMaxLength(kLargoCodigo);
        rejilla->addWidget(new QLabel(desde + opciones.entidad, this), fila, 0);
        rejilla->addWidget(codigo, fila, 1);
        rejilla->addWidget(boton, fila, 2);
        rejilla->addWidget(nombre, fila++, 3);
    }
    rejilla->addWidget(agrupar, fila, 1, 1, 3);

    auto* cuerpo = new QHBoxLayout();
    cuerpo->addWidget(new RotuloVertical(QStringLiteral("Informe"), this));
    cuerpo->addLayout(rejilla, 1);
    auto* layout = new QVBoxLayout(this);
    // As the layout's menu bar, the toolbar spans the top of the dialog outside the layout's
    // margins.
    layout->setMenuBar(barra);
    layout->addLayout(cuerpo);

    // The defaults are written into the edits through both code helpers, so this has to come after
    // everything above.
    FormShow();
}

DialogoListadoFacturas::~DialogoListadoFacturas() = default;

// Runs once, from the constructor, so showing the same dialog again keeps what the user typed.
// When codigosExtremos() gives no pair, the code edits are left as they are.
void DialogoListadoFacturas::FormShow()
{
    hastafecha->setText(QDate::currentDate().toString(kFormatoFecha));
    protegido([&] {
        if (const auto extremos = codigosExtremos(curso(), m_opciones.listado)) {
            m_codigo1->muestra(static_cast<qlonglong>(extremos->first));
            m_codigo2->muestra(static_cast<qlonglong>(extremos->second));
        }
    });
}

// Gives no filter as soon as one control is refused; the dates come first, then the lower and the
// upper code. A refused code is reported here and gets the focus, while a refused date range just
// ends the method.
std::optional<FiltroListadoFacturas> DialogoListadoFacturas::filtro()
{
    const std::optional<std::pair<QDate, QDate>> fechas = DbDateEdit::typedRange(desdefecha, hastafecha, true);
    if (!fechas)
        return std::nullopt;
    FiltroListadoFacturas filtro;
    filtro.desde = fechas->first;
    filtro.hasta = fechas->second;
    // Each edit is paired with the address of the filter field it fills, so one loop serves both
    // ends and the value lands in the filter itself.
    for (auto [edit, codigo] : {std::pair{mcli1, &filtro.desdeCodigo}, std::pair{mcli2, &filtro.hastaCodigo}}) {
        const std::optional<double> numero = CodigoConNombre::codigoNumerico(edit->text());
        if (!numero) {
            mensajeError(m_opciones.noExiste);
            edit->setFocus();
            return std::nullopt;
        }
        *codigo = *numero;
    }
    filtro.agrupar = agrupar->isChecked();
    return filtro;
}

void DialogoListadoFacturas::imprimirClick()
{
    const std::optional<FiltroListadoFacturas> elegido = filtro();
    if (!elegido)
        return;
    // The rows stay open in m_filas after the wait box closes; the test for emptiness and the
    // report both use them.
    if (!conAviso(QStringLiteral("Preparando informe, espere por favor..."), this, [&] { m_filas.abre(*elegido); }))
        return;
    if (filas().isEmpty()) {
        mensajeError(QStringLiteral("No hay información"), QStringLiteral("Aviso"));
        return;
    }
    muestraInforme(*elegido);
}

void DialogoListadoFacturas::muestraInforme(const FiltroListadoFacturas& filtro)
{
    protegido([&] {
        std::unique_ptr<InformeFacturas> informe;
        if (m_opciones.listado == ListadoFacturas::PorProveedor)
            informe = std::make_unique<Tfraprorep>(filas(), filtro.desde, filtro.hasta, filtro.agrupar);
        else
            informe = std::make_unique<Tfragrurep>(filas(), filtro.desde, filtro.hasta, filtro.agrupar);
        // A report that did not load is not sent out, because the second test is skipped. Both
        // failures end in the same message, and one that leaves no error text ends silently.
        if (!informe->cargado() || !imprimeInforme(informe->informe(), informe->peticion()))
            if (!informe->informe().error().isEmpty())
                mensajeError(informe->informe().error());
    });
}
