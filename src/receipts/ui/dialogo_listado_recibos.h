#pragma once

#include "engine/query.h"
#include "printing/imprime_plantilla.h"
#include "receipts/listados_recibos.h"

#include <QDialog>

#include <functional>
#include <optional>

class DbDateEdit;
class QAction;
class QFormLayout;
class QToolBar;

// What the two receipt listings share: the toolbar ("Salir", "Imprimir informe", "Exportar"), the
// dates "Desde fecha" (empty: from the first receipt) and "Hasta fecha" (today), and the query
// recicli, built behind the wait box before printing and before exporting. The report is a
// template the program carries, printed on the listings' printer and paper, previewed or printed
// as [Impresion] Visualizar says at that moment.
class DialogoListadoRecibos : public QDialog {
    Q_OBJECT
public:
    QToolBar* barra = nullptr;
    QAction* salir = nullptr;
    QAction* imprimir = nullptr;
    QAction* exportar = nullptr;
    DbDateEdit* desdefecha = nullptr;
    DbDateEdit* hastafecha = nullptr;

    void imprimirClick();
    void exportarClick();
    engine::Query& recicli() { return m_recicli; }

    // How the report goes out (tests write it to a PDF instead).
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme = printing::imprimeInforme;

protected:
    // `plantilla`: the resource of the report.
    DialogoListadoRecibos(const QString& titulo, const QString& plantilla, QWidget* parent);

    // The query of what the dialog shows, or nothing after telling the user what is wrong.
    virtual std::optional<ConsultaListado> consulta() = 0;
    // The two dates as typed; nothing, with the focus on the wrong one, after telling the user.
    std::optional<std::pair<QDate, QDate>> fechas();
    QFormLayout* formulario() const { return m_formulario; }

private:
    bool abreConsulta();

    QString m_plantilla;
    QFormLayout* m_formulario = nullptr;
    engine::Query m_recicli;
};
