/*
 * Builds the window once and fills it once. The constructor lays one label per entry of
 * lugaresRecibo() over the picture label, keeps them in a hash by name, puts three data-bound
 * edits beside the picture and then calls FormCreate(). That step chooses the picture and copies
 * the texts from the current row of "pena" and from "params" into the labels. The labels hold
 * copies, so only the edits stay tied to the data source.
 */
#include "receipts/ui/verrecibodlg.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/display_format.h"
#include "receipts/ui/dibujo_recibo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

const QString kFuente = QStringLiteral("dspena");

} // namespace

Tverrecibodlg::Tverrecibodlg(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Visualización de recibos"));
    engine::DataSource* fuente = dm1()->dataSource(kFuente);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The size is fixed and the contents are scaled, so a picture of any size is stretched to the
    // area the label boxes were measured for.
    Image1->setFixedSize(tamanoDibujoRecibo());
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    for (const LugarRecibo& lugar : lugaresRecibo()) {
        // The picture label is the parent, so each box counts from the picture's top left corner.
        auto* etiqueta = new QLabel(Image1);
        etiqueta->setObjectName(lugar.etiqueta);
        etiqueta->setGeometry(lugar.caja);
        QFont letra = etiqueta->font();
        // A box 17 pixels high gets 8 points, one of 18 gets 9.
        letra.setPointSizeF(lugar.caja.height() < 18 ? 8 : 9);
        letra.setBold(lugar.etiqueta == QLatin1String("lempresa") || lugar.etiqueta == QLatin1String("limporte"));
        etiqueta->setFont(letra);
        etiqueta->setStyleSheet(QStringLiteral("color: #000060; background: transparent;"));
        m_etiquetas.insert(lugar.etiqueta, etiqueta);
    }

    const auto campo = [&](const char* nombre, const char* objeto, const QString& formato = {}) {
        auto* edit = new DbEdit(fuente, QString::fromLatin1(nombre), this);
        edit->setObjectName(QString::fromLatin1(objeto));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        if (!formato.isEmpty())
            edit->setDisplayFormat(formato);
        return edit;
    };
    vrecibo = campo("Factura", "vrecibo");
    vimporte = campo("Total", "vimporte", QStringLiteral("#,0.00"));
    vvto = campo("Vto", "vvto", QStringLiteral("dd/MM/yyyy"));
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Nº de recibo"), vrecibo);
    datos->addRow(QStringLiteral("Importe"), vimporte);
    datos->addRow(QStringLiteral("Fecha vencimiento"), vvto);

    auto* fila = new QHBoxLayout();
    fila->addWidget(Image1);
    fila->addLayout(datos);
    body()->addLayout(fila);
    // Must come last: FormCreate() writes into labels that the loop above has to have created.
    FormCreate();
}

void Tverrecibodlg::FormCreate()
{
    engine::Table& recibo = dm1()->dataset(QStringLiteral("pena"));
    engine::Table& params = dm1()->dataset(QStringLiteral("params"));
    const auto texto = [&recibo](const char* nombre) { return recibo.field(QString::fromLatin1(nombre)).asString(); };
    // With no row in "params" the town and the academy's name stay blank.
    const auto empresa = [&params](const char* nombre) {
        return params.isEmpty() ? QString() : params.field(QString::fromLatin1(nombre)).asString();
    };
    // The name must be one that lugaresRecibo() supplies, because value() gives a null pointer for
    // an unknown one.
    const auto pon = [this](const char* etiqueta, const QString& valor) {
        m_etiquetas.value(QString::fromLatin1(etiqueta))->setText(valor.trimmed());
    };

    // Only a pending amount of exactly 0 counts as paid; 0.01 still asks for the other picture.
    // The name is stored before loading, so dibujo() gives it even when the load fails.
    m_dibujo = ficheroDibujoRecibo(recibo.field(QStringLiteral("Pendiente")).asFloat() == 0);
    QPixmap dibujo;
    if (dibujo.load(m_dibujo))
        Image1->setPixmap(dibujo);
    else
        mensajeAviso(QStringLiteral(" No se pudo cargar el archivo "));

    pon("lrecibo", formatValue(recibo.field(QStringLiteral("Factura")).value(), engine::FieldKind::Number, QStringLiteral("0")));
    pon("lpoblacion", empresa("POBLACION"));
    pon("limporte", formatValue(recibo.field(QStringLiteral("Total")).value(), engine::FieldKind::Money,
                                QStringLiteral("#,0.00")));
    pon("lletra", texto("Enletra"));
    pon("lfecha", formatValue(recibo.field(QStringLiteral("Fechafra")).value(), engine::FieldKind::Date));
    pon("lvto", formatValue(recibo.field(QStringLiteral("Vto")).value(), engine::FieldKind::Date));
    pon("lconcepto", texto("Descripcion"));
    pon("ldes1", texto("Des1"));
    pon("ldes2", texto("Des2"));
    pon("ldes3", texto("Des3"));
    pon("ldes4", texto("Des4"));
    pon("lempresa", empresa("NOMBRE"));
    pon("lentidad", texto("mentidad"));
    pon("loficina", texto("moficina"));
    pon("ldc", texto("mdc"));
    pon("lcuenta", texto("mccclib"));
    pon("lalumno", texto("Nomcli"));
}
