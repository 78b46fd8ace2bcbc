// The five pages of " Parametros empresa ".

#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/elecciones.h"
#include "framework/window_registry.h"
#include "shell/ui/empresadlg1.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Display formats handed to nuevoEdit: this one for counters and the IVA fields, kDosDecimales for
// prices, hours and the RE fields.
const QString kSinDecimales = QStringLiteral("0");
// The template catalogue, which the template buttons pick from.
const QString kCatalogoInformes = QStringLiteral("Tbrwreport");
const QString kDosDecimales = QStringLiteral("0.00");

// An edit for a whole number of millimetres from 0 to 999. It is a plain QLineEdit with no data
// source, so unlike the fields made by nuevoEdit it does not follow the record of dsparams by
// itself.
QLineEdit *medidaPapel(const QString &nombre, QWidget *parent) {
    auto *medida = new QLineEdit(parent);
    medida->setObjectName(nombre);
    medida->setMaxLength(3);
    // The pattern has to match the whole text: "210" is accepted and "21a" is refused. Zero digits
    // also match, so the edit can be left empty and whoever reads it must cope with that. The
    // validator is owned by the edit.
    medida->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), medida));
    return medida;
}

} // namespace

// Makes an edit bound to one field of dsparams, with the field name as its object name too. A
// limit of 0 sets no length limit and an empty format sets no display format. The edit starts as a
// child of the dialog and moves to the page when its layout is installed there.
DbEdit *Tempresadlg1::nuevoEdit(const QString &campo, int limite, const QString &formato) {
    auto *edit = new DbEdit(dm1()->dataSource(QStringLiteral("dsparams")), campo, this);
    edit->setObjectName(campo);
    if (limite > 0)
        edit->setLengthLimit(limite);
    if (!formato.isEmpty())
        edit->setDisplayFormat(formato);
    return edit;
}

QWidget *Tempresadlg1::paginaDatosGenerales() {
    auto *pagina = new QWidget(this);
    auto *campos = new QFormLayout();
    // Field name and label of each row, in screen order; a new pair here is enough to add a bound
    // edit to the page.
    const std::pair<const char *, QString> filas[] = {
        {"NOMBRE", QStringLiteral("Nombre")},
        {"RAZONSOCIAL", QStringLiteral("Razón social")},
        {"CIF", QStringLiteral("CIF")},
        {"DIRECCION", QStringLiteral("Dirección")},
        {"POBLACION", QStringLiteral("Población")},
        {"CP", QStringLiteral("D.Postal")},
        {"PROVINCIA", QStringLiteral("Provincia")},
        {"EMAIL", QStringLiteral("E-mail")},
        {"TELEFONO", QStringLiteral("Tel #1")},
        {"TELEFONO1", QStringLiteral("Tel #2")},
        {"FAX", QStringLiteral("Fax")},
    };
    for (const auto &[campo, titulo] : filas)
        campos->addRow(titulo, nuevoEdit(QString::fromLatin1(campo)));

    LOGO = new DbImage(dm1()->dataSource(QStringLiteral("dsparams")), QStringLiteral("LOGO"), pagina);
    LOGO->setObjectName(QStringLiteral("LOGO"));
    LOGO->setMinimumSize(160, 120);
    LOGO->setFrameShape(QFrame::StyledPanel);
    // With this policy Qt builds the context menu from the widget's own actions, so the two
    // actions added below appear on a right click without a menu being written for them.
    LOGO->setContextMenuPolicy(Qt::ActionsContextMenu);
    Cargaimagen1 = new QAction(QStringLiteral("Cargar imagen"), LOGO);
    Cargaimagen1->setObjectName(QStringLiteral("Cargaimagen1"));
    Eliminarimagen1 = new QAction(QStringLiteral("Eliminar imagen"), LOGO);
    Eliminarimagen1->setObjectName(QStringLiteral("Eliminarimagen1"));
    LOGO->addActions({Cargaimagen1, Eliminarimagen1});

    // The form layout has no parent until it is added here; that step also hands its edits over to
    // the page.
    auto *layout = new QHBoxLayout(pagina);
    layout->addLayout(campos, 1);
    layout->addWidget(LOGO);
    return pagina;
}

// The three numeric counters take at most 10 characters and use the format without decimals. The
// file name of the remittance is free text, so it gets neither limit nor format.
QWidget *Tempresadlg1::paginaContadores() {
    auto *pagina = new QWidget(this);
    auto *campos = new QFormLayout(pagina);
    campos->addRow(QStringLiteral("NºRec.domiciliado"),
                   nuevoEdit(QStringLiteral("Reciboa"), 10, kSinDecimales));
    campos->addRow(QStringLiteral("NºRec efectivo"), nuevoEdit(QStringLiteral("Recibo"), 10, kSinDecimales));
    campos->addRow(QStringLiteral("Remesa"), nuevoEdit(QStringLiteral("Remesa"), 10, kSinDecimales));
    campos->addRow(QStringLiteral("Nombre fichero remesa"), nuevoEdit(QStringLiteral("Fichero")));
    return pagina;
}

// A null answer means that no template was picked, and the field keeps its value. Otherwise the
// pick is stored as text in the parameters record, under the field whose button was pressed.
void Tempresadlg1::eligePlantilla(const QString &campo) {
    const QVariant elegida = eleccion::informe();
    if (!elegida.isNull())
        m_params.field(campo).setValue(elegida.toString());
}

// Each row pairs a button that picks a template with an edit bound to the same field, so the name
// can be picked or typed. The paper sizes and the contract prices are stacked to the right.
QWidget *Tempresadlg1::paginaPlantillas() {
    auto *pagina = new QWidget(this);

    auto *nombres = new QGridLayout();
    const std::pair<const char *, QString> filas[] = {
        {"Precibo", QStringLiteral("Recibo")},
        {"Palmacen", QStringLiteral("Carne")},
        {"Precibo1", QStringLiteral("Recibo diario")},
        {"Palbaran", QStringLiteral("Albarán")},
        {"PfacturaA", QStringLiteral("Factura - Albaranes")},
        {"PfacturaB", QStringLiteral("Contrato")},
    };
    int fila = 0;
    for (const auto &[campo, titulo] : filas) {
        auto *boton = new QPushButton(titulo, pagina);
        // Gives the button a name apart from the edit's, which is the bare field name: the field
        // Precibo gets the button "bPrecibo" and the edit "Precibo".
        boton->setObjectName(QStringLiteral("b") + QString::fromLatin1(campo));
        boton->setAutoDefault(false);
        // Checked once, while the page is built. The catalogue's selection must therefore be
        // registered before this dialog is created, or the buttons stay disabled as far as this
        // code goes.
        boton->setEnabled(ventanas::seleccionRegistrada(kCatalogoInformes));
        // The lambda keeps its own QString copy of the field name, because it runs long after the
        // loop variable and the local array are gone.
        connect(boton, &QPushButton::clicked, this, [this, campo = QString::fromLatin1(campo)] { eligePlantilla(campo); });
        // Indexed by field name, so that a button can be found again from its field.
        plantillas.insert(QString::fromLatin1(campo), boton);
        nombres->addWidget(boton, fila, 0);
        nombres->addWidget(nuevoEdit(QString::fromLatin1(campo)), fila, 1);
        ++fila;
    }

    auto *papel = new QGroupBox(QStringLiteral(" Papel listados "), pagina);
    papell = new QComboBox(papel);
    papell->setObjectName(QStringLiteral("papell"));
    // The order fixes the indexes of the combo: A4 is 0, Carta 1 and Personalizado 2. Insert a new
    // size with care, as it would shift the ones after it.
    papell->addItems({QStringLiteral("A4 - 210 x 297 mm"), QStringLiteral("Carta - 8'5 x 11\""),
                      QStringLiteral("Personalizado")});
    anchol = medidaPapel(QStringLiteral("anchol"), papel);
    altol = medidaPapel(QStringLiteral("altol"), papel);
    auto *medidas = new QFormLayout(papel);
    medidas->addRow(papell);
    medidas->addRow(QStringLiteral("Ancho (mm)"), anchol);
    medidas->addRow(QStringLiteral("Alto (mm)"), altol);

    auto *contrato = new QGroupBox(QStringLiteral(" Contrato "), pagina);
    auto *precios = new QFormLayout(contrato);
    precios->addRow(QStringLiteral("Curso"), nuevoEdit(QStringLiteral("Curso")));
    // The 0 leaves the length unlimited; it is passed just to reach the format argument.
    precios->addRow(QStringLiteral("1ºPrecio/Mes"), nuevoEdit(QStringLiteral("P1"), 0, kDosDecimales));
    precios->addRow(QStringLiteral("Horas semanales"), nuevoEdit(QStringLiteral("H1"), 0, kDosDecimales));
    precios->addRow(QStringLiteral("2ºPrecio/Mes"), nuevoEdit(QStringLiteral("P2"), 0, kDosDecimales));
    precios->addRow(QStringLiteral("Horas semanales"), nuevoEdit(QStringLiteral("H2"), 0, kDosDecimales));
    precios->addRow(QStringLiteral("Incremento precio horas"),
                    nuevoEdit(QStringLiteral("P3"), 0, kDosDecimales));
    precios->addRow(QStringLiteral("Incremento precio horas"),
                    nuevoEdit(QStringLiteral("P4"), 0, kDosDecimales));

    auto *derecha = new QVBoxLayout();
    derecha->addWidget(papel);
    derecha->addWidget(contrato);
    derecha->addStretch();
    auto *layout = new QHBoxLayout(pagina);
    layout->addLayout(nombres, 1);
    layout->addLayout(derecha);
    return pagina;
}

// Lays out one row per pair, with the IVA field in column 1 and its RE field in column 3. The
// edits take at most 7 characters; the first of each pair is formatted without decimals and the
// second with two.
QWidget *Tempresadlg1::paginaTiposIva() {
    auto *pagina = new QWidget(this);
    auto *tipos = new QGridLayout(pagina);
    const std::pair<const char *, const char *> pares[] = {{"IVAN", "Re1"}, {"IVAR", "Re2"}, {"IVAS", "Re3"}};
    int fila = 0;
    for (const auto &[iva, recargo] : pares) {
        tipos->addWidget(new QLabel(QStringLiteral("Tipo IVA %"), pagina), fila, 0);
        tipos->addWidget(nuevoEdit(QString::fromLatin1(iva), 7, kSinDecimales), fila, 1);
        tipos->addWidget(new QLabel(QStringLiteral("Tipo RE %"), pagina), fila, 2);
        tipos->addWidget(nuevoEdit(QString::fromLatin1(recargo), 7, kDosDecimales), fila, 3);
        ++fila;
    }
    // After the loop fila is 3, one past the last filled row; stretching that empty row keeps the
    // three rows together at the top.
    tipos->setRowStretch(fila, 1);
    return pagina;
}
