#pragma once

#include "shell/regeneracion_tablas.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QToolButton;

// "Visualizador de errores": the problems a verification found, read-only, with a navigator and
// "Cerrar".
class Terrorbrw : public QDialog {
    Q_OBJECT
public:
    explicit Terrorbrw(const QVector<ErrorVerificacion>& errores, QWidget* parent = nullptr);

    static QStringList columnas();

    QTableWidget* DBGrid1;
    QToolButton* primero;
    QToolButton* anterior;
    QToolButton* siguiente;
    QToolButton* ultimo;
    QPushButton* Cerrar;

private:
    void vaA(int fila);
};
