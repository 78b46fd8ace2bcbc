#pragma once

#include "academic/prevision_ingresos.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// "Previsión ingresos": the fees of all students added up by payment form and periodicity, shown
// when "Efectuar previsión" is pressed (empty until then). It reads the students through a cursor
// of its own, so the student list keeps its letter range and its current row.
class Tdlgprevision : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgprevision(QWidget* parent = nullptr);

    // Under "Mensual", "Bi Mensual", "Trimestral", "Semestral", "Anual", "Semanal" of each block.
    std::array<QLabel*, PrevisionIngresos::kPeriodicidades> efectivo{};
    std::array<QLabel*, PrevisionIngresos::kPeriodicidades> banco{};
    QLabel* alumnosEfectivo = nullptr; // "Nº alumnos pago efectivo"
    QLabel* alumnosBanco = nullptr;    // "Nº alumnos pago banco"
    QLabel* totalEfectivo = nullptr;   // "TOTAL EFECTIVO"
    QLabel* totalBanco = nullptr;      // "TOTAL BANCO"
    QPushButton* Button1 = nullptr;    // "Efectuar previsión"

    void Button1Click();

private:
    void muestra(const PrevisionIngresos& prevision);
};
