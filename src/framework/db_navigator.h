#pragma once

#include <QWidget>

#include <functional>

namespace engine {
class Cursor;
}

class QToolButton;

// The four moves over a dataset under a detail grid: "Principio", "Anterior", "Siguiente",
// "Final". Each button moves the dataset the getter gives at the moment of the click (datasets
// are rebuilt when a course changes).
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    DbNavigator(std::function<engine::Cursor*()> dataset, QWidget* parent = nullptr);

    QToolButton* primero() const { return m_primero; }
    QToolButton* anterior() const { return m_anterior; }
    QToolButton* siguiente() const { return m_siguiente; }
    QToolButton* ultimo() const { return m_ultimo; }

private:
    QToolButton* boton(const char* nombre, const QString& hint, int icono, void (engine::Cursor::*mueve)());

    std::function<engine::Cursor*()> m_dataset;
    QToolButton* m_primero;
    QToolButton* m_anterior;
    QToolButton* m_siguiente;
    QToolButton* m_ultimo;
};
