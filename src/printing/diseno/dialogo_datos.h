#pragma once

#include "printing/diseno/datos_diseno.h"
#include "printing/report_template.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace printing::diseno {

// Picks a dataset of a template (the data modules' and the template's queries), or a field of
// one as "dataset.field". A text typed above the datasets narrows them down; a double click chooses.
class DialogoDatos : public QDialog {
    Q_OBJECT
public:
    enum class Eleccion { Dataset, Campo };

    // `dataset`: for fields, the only dataset offered; empty: every one.
    DialogoDatos(Eleccion eleccion, const ReportTemplate& plantilla, const QString& dataset, QWidget* padre);

    // What is chosen: the dataset, or "dataset.field"; nothing while nothing is.
    std::optional<QString> elegido() const;

    QLineEdit* filtro() const { return m_filtro; }
    QListWidget* datasets() const { return m_datasets; }
    QListWidget* campos() const { return m_campos; }
    QLabel* aviso() const { return m_aviso; }
    QDialogButtonBox* botones() const { return m_botones; }

    void accept() override;

private:
    void filtra(const QString& texto);
    void datasetElegido();
    QString datasetActual() const;

    Eleccion m_eleccion;
    const ReportTemplate& m_plantilla;
    QLineEdit* m_filtro;
    QListWidget* m_datasets;
    QListWidget* m_campos;
    QLabel* m_aviso;
    QDialogButtonBox* m_botones;
    // The fields of each dataset once listed (a query's are found by running it), by its name
    // without case; and the dataset whose fields are shown.
    QHash<QString, CamposDataset> m_camposDe;
    QString m_datasetMostrado;
};

} // namespace printing::diseno
