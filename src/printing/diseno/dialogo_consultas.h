#pragma once

#include "printing/diseno/consultas_diseno.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace printing::diseno {

// The template's queries: the list (add, rename, delete), the SQL text and the parameters of the
// one selected, and its test run ("Probar": its columns and first rows, or the error). Accepted
// only when every query could open.
class DialogoConsultas : public QDialog {
    Q_OBJECT
public:
    // Rows a test run shows.
    static constexpr int kFilasDePrueba = 10;

    DialogoConsultas(std::vector<QuerySpec> consultas, QWidget* padre);

    // The queries as they stand, with what is being typed.
    std::vector<QuerySpec> consultas();
    // The queries given that now have another name: (name given, name now).
    std::vector<std::pair<QString, QString>> renombres() const { return m_consultas.renombres(); }

    QListWidget* lista() const { return m_lista; }
    QPushButton* anadir() const { return m_anadir; }
    QPushButton* renombrar() const { return m_renombrar; }
    QPushButton* borrar() const { return m_borrar; }
    QPlainTextEdit* sql() const { return m_sql; }
    QTableWidget* parametros() const { return m_parametros; }
    QPushButton* anadirParametro() const { return m_anadirParametro; }
    QPushButton* quitarParametro() const { return m_quitarParametro; }
    QPushButton* probar() const { return m_probar; }
    QLabel* resultado() const { return m_resultado; }
    QTableWidget* filas() const { return m_filas; }
    QDialogButtonBox* botones() const { return m_botones; }

    void accept() override;

private:
    void anadirClick();
    void renombrarClick();
    void borrarClick();
    void probarClick();
    void seleccionada(int fila);
    // What the editors hold goes back into the query being edited.
    void guardaActual();
    void muestraLista(int seleccion);
    void muestraPrueba(const PruebaConsulta& prueba);
    void limpiaPrueba();
    std::optional<QString> pideNombre(const QString& titulo, const QString& inicial);

    ListaConsultas m_consultas;
    int m_actual = -1;
    QListWidget* m_lista;
    QPushButton* m_anadir;
    QPushButton* m_renombrar;
    QPushButton* m_borrar;
    QPlainTextEdit* m_sql;
    QTableWidget* m_parametros;
    QPushButton* m_anadirParametro;
    QPushButton* m_quitarParametro;
    QPushButton* m_probar;
    QLabel* m_resultado;
    QTableWidget* m_filas;
    QDialogButtonBox* m_botones;
};

} // namespace printing::diseno
