#pragma once

#include "printing/imprime_plantilla.h"
#include "reports/acciones_listados.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace engine {
class Table;
}

// The range dialog of the predefined listings of students, teachers and suppliers: the order
// ("Alfabetico" on the name index, "Numerico" on the primary one), the first and last row of the
// range (picked in the entity's browser with "Selección" or F2 on the code), and then the compiled
// listing form of its title printed on the listings' paper and printer, or the rows exported.
// It works on a cursor of its own over the table, so that the shared dataset and any browser over
// it keep their order, range and row.
class Tdlgreport : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgreport(ParametrosListado parametros, QWidget* parent = nullptr);
    ~Tdlgreport() override;

    QToolBar* barra = nullptr;
    QAction* salir = nullptr;
    QAction* imprimir = nullptr; // disabled while the title's form does not exist
    QAction* exportar = nullptr;
    QComboBox* indice = nullptr; // "Alfabetico", "Numerico"
    QLineEdit* cprimero = nullptr;
    QLineEdit* nprimero = nullptr;
    QPushButton* primero = nullptr;
    QLineEdit* cultimo = nullptr;
    QLineEdit* nultimo = nullptr;
    QPushButton* ultimo = nullptr;

    void indiceClick();
    void primeroClick();
    void ultimoClick();
    void imprimirClick();
    void exportarClick();

    // How the listing form sends its report out (printing::imprimeInforme unless told otherwise).
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme =
        printing::imprimeInforme;

    const ParametrosListado& parametros() const { return m_parametros; }
    // The dialog's own cursor (ranged by the last print or export).
    engine::Table& tabla() const { return *m_tabla; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool alfabetico() const;
    void llenaRango();
    void muestraFila(QLineEdit* codigo, QLineEdit* nombre);
    void eligeFila(QLineEdit* codigo, QLineEdit* nombre);
    // The range of the edits on the current order, on its first row; false when it holds no row.
    bool aplicaRango();
    QVariant codigoDe(const QString& texto) const;

    ParametrosListado m_parametros;
    std::unique_ptr<engine::Table> m_tabla;
};

// Opens the range dialog with these parameters: centred, modal, freed when closed.
void abrirlistado(const ParametrosListado& parametros);
