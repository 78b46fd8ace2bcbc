/*
 * Lets the user choose a dataset or one of its fields and gives it back as the text a template
 * stores. A change of dataset or of the filter leads to datasetElegido(), which loads the fields
 * through camposDe() and keeps them for the next time. elegido() reads the answer from the two
 * lists, and accept() refuses to close while there is none.
 */
#include "printing/diseno/dialogo_datos.h"

#include "core/message_service.h"
#include "printing/diseno/botones_dialogo.h"
#include "printing/diseno/datos_diseno.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing::diseno {

DialogoDatos::DialogoDatos(Eleccion eleccion, const ReportTemplate& plantilla, const QString& dataset, QWidget* padre)
    : QDialog(padre), m_eleccion(eleccion), m_plantilla(plantilla)
{
    const bool campos = eleccion == Eleccion::Campo;
    setWindowTitle(campos ? QStringLiteral("Elegir campo") : QStringLiteral("Elegir conjunto de datos"));
    resize(campos ? 560 : 320, 460);

    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("filtro"));
    m_filtro->setPlaceholderText(QStringLiteral("Buscar conjunto de datos"));
    m_filtro->setClearButtonEnabled(true);
    m_datasets = new QListWidget(this);
    m_datasets->setObjectName(QStringLiteral("datasets"));
    m_campos = new QListWidget(this);
    m_campos->setObjectName(QStringLiteral("campos"));
    // The list is created in both modes but shown, and placed in the layout, only when a field is
    // chosen.
    m_campos->setVisible(campos);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("aviso"));
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_aviso->hide();

    const QStringList consultas = [&plantilla] {
        QStringList nombres;
        for (const QuerySpec& q : plantilla.queries)
            nombres << q.name;
        return nombres;
    }();
    // A given dataset fixes the choice: it is the only row, and the filter is hidden.
    const QStringList nombres = dataset.isEmpty() ? datasetsDisponibles(plantilla) : QStringList{dataset};
    for (const QString& nombre : nombres) {
        auto* item = new QListWidgetItem(nombre, m_datasets);
        // The bare name is kept apart from the visible text, which gets " (consulta)" added for
        // queries. Filtering and the result use this one.
        item->setData(Qt::UserRole, nombre);
        if (consultas.contains(nombre, Qt::CaseInsensitive)) {
            item->setText(QStringLiteral("%1 (consulta)").arg(nombre));
            item->setToolTip(QStringLiteral("Consulta del informe"));
        }
    }
    m_filtro->setVisible(dataset.isEmpty());

    m_botones = botonesAceptarCancelar(this);

    auto* columnaDatasets = new QVBoxLayout();
    columnaDatasets->addWidget(new QLabel(QStringLiteral("Conjuntos de datos"), this));
    columnaDatasets->addWidget(m_filtro);
    columnaDatasets->addWidget(m_datasets);
    auto* listas = new QHBoxLayout();
    listas->addLayout(columnaDatasets);
    if (campos) {
        auto* columnaCampos = new QVBoxLayout();
        columnaCampos->addWidget(new QLabel(QStringLiteral("Campos"), this));
        columnaCampos->addWidget(m_campos);
        listas->addLayout(columnaCampos);
    }
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(listas);
    todo->addWidget(m_aviso);
    todo->addWidget(m_botones);

    connect(m_filtro, &QLineEdit::textChanged, this, &DialogoDatos::filtra);
    connect(m_datasets, &QListWidget::currentItemChanged, this, &DialogoDatos::datasetElegido);
    // A double click accepts on the list that completes the choice: fields when choosing a field,
    // datasets otherwise.
    connect(campos ? m_campos : m_datasets, &QListWidget::itemDoubleClicked, this, &DialogoDatos::accept);

    // Done after connecting, so that selecting the row also loads its fields.
    if (!dataset.isEmpty())
        m_datasets->setCurrentRow(0);
    if (!dataset.isEmpty())
        m_campos->setFocus();
    else
        m_filtro->setFocus();
}

void DialogoDatos::filtra(const QString& texto)
{
    for (int i = 0; i < m_datasets->count(); ++i) {
        QListWidgetItem* item = m_datasets->item(i);
        // An empty filter is contained in every name and shows them all again.
        item->setHidden(!item->data(Qt::UserRole).toString().contains(texto.trimmed(), Qt::CaseInsensitive));
    }
    // Hiding a row does not change the current item, so no signal comes and the fields have to be
    // refreshed from here.
    datasetElegido();
}

QString DialogoDatos::datasetActual() const
{
    const QListWidgetItem* item = m_datasets->currentItem();
    // A current row hidden by the filter counts as no choice, so the user cannot accept a dataset
    // that is out of sight.
    return item && !item->isHidden() ? item->data(Qt::UserRole).toString() : QString();
}

void DialogoDatos::datasetElegido()
{
    if (m_eleccion != Eleccion::Campo)
        return;
    const QString dataset = datasetActual();
    // While the filter still shows the current dataset, the field list is left alone and keeps its
    // selection.
    if (dataset == m_datasetMostrado)
        return;
    m_datasetMostrado = dataset;
    m_campos->clear();
    m_aviso->hide();
    if (dataset.isEmpty())
        return;
    // Listing a query's fields means running it, so each answer, errors included, is stored while
    // the dialog lives. The key is in lower case because camposDe() finds queries without regard
    // to case.
    const QString clave = dataset.toLower();
    if (!m_camposDe.contains(clave))
        m_camposDe.insert(clave, camposDe(m_plantilla, dataset));
    const CamposDataset& campos = m_camposDe[clave];
    m_campos->addItems(campos.campos);
    if (!campos.error.isEmpty()) {
        m_aviso->setText(campos.error);
        m_aviso->show();
    }
}

std::optional<QString> DialogoDatos::elegido() const
{
    const QString dataset = datasetActual();
    if (dataset.isEmpty())
        return std::nullopt;
    if (m_eleccion == Eleccion::Dataset)
        return dataset;
    const QListWidgetItem* campo = m_campos->currentItem();
    if (!campo)
        return std::nullopt;
    // "alumnos" with the field "Nombre" gives "alumnos.Nombre", the form that expressions use.
    return dataset + QLatin1Char('.') + campo->text();
}

void DialogoDatos::accept()
{
    // Double clicks arrive here too, so they pass the same check as "Aceptar".
    if (!elegido()) {
        mensajeAviso(m_eleccion == Eleccion::Campo ? QStringLiteral("Elija un campo.")
                                                   : QStringLiteral("Elija un conjunto de datos."));
        return;
    }
    QDialog::accept();
}

} // namespace printing::diseno
