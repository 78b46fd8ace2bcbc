/*
 * Fills its lines from the criteria in force and turns them back into a condition. criterios()
 * collects the lines, condicionFiltro() checks and converts them, and accept() closes the dialog
 * only when that yields a condition, kept in m_condicion. The table definition and the backend are
 * held by reference, so both must outlive the dialog.
 */
#include "framework/dialogo_filtro.h"

#include "core/message_service.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kY = QStringLiteral("Y");
const QString kO = QStringLiteral("O");

// The empty first entry means an unused line: criterios() skips it and "Quitar filtro" goes back
// to it by index 0, so it has to stay first. Blob, time and timestamp fields are not offered.
QStringList camposFiltrables(const engine::TableDef& tabla)
{
    QStringList campos{QString()};
    for (const engine::FieldDef& campo : tabla.fields)
        if (campo.kind != engine::FieldKind::Blob && campo.kind != engine::FieldKind::Time &&
            campo.kind != engine::FieldKind::Timestamp)
            campos << campo.name;
    return campos;
}

} // namespace

DialogoFiltro::DialogoFiltro(const engine::TableDef& tabla, const engine::Backend& backend,
                             const QVector<CriterioFiltro>& actuales, QWidget* parent)
    : QDialog(parent), m_tabla(tabla), m_backend(backend)
{
    setWindowTitle(QStringLiteral("Filtrar registro según criterios"));
    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout();
    rejilla->addWidget(new QLabel(QStringLiteral("Campo"), this), 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Condición"), this), 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Valor (% cualquier texto)"), this), 0, 3);
    const QStringList campos = camposFiltrables(tabla);
    for (int i = 0; i < kLineas; ++i) {
        Linea linea{new QComboBox(this), new QComboBox(this), new QComboBox(this), new QLineEdit(this)};
        linea.enlace->addItems({kY, kO});
        // The first line has none before it to be joined to.
        linea.enlace->setEnabled(i > 0);
        linea.enlace->setVisible(i > 0);
        linea.campo->addItems(campos);
        linea.campo->setMinimumContentsLength(14);
        linea.operador->addItems(operadoresFiltro());
        linea.valor->setMinimumWidth(200);
        if (i < actuales.size()) {
            const CriterioFiltro& actual = actuales[i];
            linea.enlace->setCurrentText(actual.o ? kO : kY);
            // indexOf() gives -1 for a field that is not on offer; raised to 0, the line starts as
            // unused.
            linea.campo->setCurrentIndex(std::max(0, static_cast<int>(campos.indexOf(actual.campo))));
            linea.operador->setCurrentText(actual.operador);
            linea.valor->setText(actual.valor);
        }
        // Row 0 of the grid holds the headings, so line i goes in row i + 1.
        rejilla->addWidget(linea.enlace, i + 1, 0);
        rejilla->addWidget(linea.campo, i + 1, 1);
        rejilla->addWidget(linea.operador, i + 1, 2);
        rejilla->addWidget(linea.valor, i + 1, 3);
        lineas << linea;
    }
    layout->addLayout(rejilla);

    auto* botones = new QDialogButtonBox(this);
    quitar = botones->addButton(QStringLiteral("Quitar filtro"), QDialogButtonBox::ResetRole);
    aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // Enter in a value edit then works as "Aceptar".
    aceptar->setDefault(true);
    layout->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &DialogoFiltro::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &DialogoFiltro::reject);
    // A button with ResetRole emits neither accepted nor rejected, so it has a connection of its
    // own. Comparisons and links can stay as they are, since a line without a field is ignored.
    connect(quitar, &QPushButton::clicked, this, [this] {
        for (const Linea& linea : lineas) {
            linea.campo->setCurrentIndex(0);
            linea.valor->clear();
        }
        accept();
    });
}

QVector<CriterioFiltro> DialogoFiltro::criterios() const
{
    QVector<CriterioFiltro> elegidos;
    for (const Linea& linea : lineas)
        if (!linea.campo->currentText().isEmpty())
            elegidos << CriterioFiltro{linea.campo->currentText(), linea.operador->currentText(), linea.valor->text(),
                                       !elegidos.isEmpty() && linea.enlace->currentText() == kO};
    return elegidos;
}

void DialogoFiltro::accept()
{
    QString error;
    const std::optional<CondicionFiltro> condicion = condicionFiltro(m_tabla, criterios(), m_backend, &error);
    // The dialog stays open with the lines as typed, for the user to correct.
    if (!condicion) {
        mensajeAviso(error);
        return;
    }
    // Stored before QDialog::accept(), which ends exec() and emits accepted, so whoever is waiting
    // for either already finds it.
    m_condicion = *condicion;
    QDialog::accept();
}
