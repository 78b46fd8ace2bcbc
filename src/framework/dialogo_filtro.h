#pragma once

#include "framework/filtro_registros.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace engine {
class Backend;
}

// "Filtrar registro según criterios": up to six lines of field, comparison and value, joined by
// "Y" or "O". OK refuses, saying why, lines that do not make a condition; "Quitar filtro" empties
// the lines and closes as OK, which shows every row again.
class DialogoFiltro : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLineas = 6;

    DialogoFiltro(const engine::TableDef& tabla, const engine::Backend& backend,
                  const QVector<CriterioFiltro>& actuales, QWidget* parent = nullptr);

    struct Linea {
        QComboBox* enlace;
        QComboBox* campo;
        QComboBox* operador;
        QLineEdit* valor;
    };
    QVector<Linea> lineas;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    QPushButton* quitar = nullptr;

    // The lines with a field chosen, in order.
    QVector<CriterioFiltro> criterios() const;
    // After OK: the condition of those lines (empty SQL: no filter).
    const CondicionFiltro& condicion() const { return m_condicion; }

    void accept() override;

private:
    const engine::TableDef& m_tabla;
    const engine::Backend& m_backend;
    CondicionFiltro m_condicion;
};
