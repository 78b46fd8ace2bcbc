#pragma once

#include "framework/record_dialog.h"
#include "receipts/opciones_recibo.h"

#include <QList>

class CodigoConNombre;
class QButtonGroup;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
struct ResultadoGeneracion;

// "Generar recibos efectivo / domiciliados": the monthly run that turns the fees of a range of
// students, or of the members of a range of groups, into receipts and pending charges. One run
// per opening: after it "Generar" hides and "Aceptar" shows.
class Tdlggenrecibo : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlggenrecibo(QWidget* parent = nullptr);
    ~Tdlggenrecibo() override;

    QDateEdit* mfecha = nullptr;
    QLineEdit* mcomen = nullptr;
    QGroupBox* cobro = nullptr;
    QRadioButton* cobroPrecio = nullptr; // "Precio actividades/clases"
    QRadioButton* cobroFijo = nullptr;   // "Importe fijo"
    QDoubleSpinBox* importefijo = nullptr;
    QGroupBox* detalle = nullptr;
    QList<QRadioButton*> detalles; // in Tg order
    QLineEdit* mcomen1 = nullptr;
    QLineEdit* mcomen2 = nullptr;
    QTabWidget* pc = nullptr; // " Por alumnos ", " Por grupos "
    QLineEdit* mcsoc1 = nullptr;
    QLineEdit* mcsoc2 = nullptr;
    QLineEdit* mnsoc1 = nullptr;
    QLineEdit* mnsoc2 = nullptr;
    QPushButton* bsoc1 = nullptr;
    QPushButton* bsoc2 = nullptr;
    QLineEdit* mgrup1 = nullptr;
    QLineEdit* mgrup2 = nullptr;
    QLineEdit* mngrup1 = nullptr;
    QLineEdit* mngrup2 = nullptr;
    QPushButton* bgrup1 = nullptr;
    QPushButton* bgrup2 = nullptr;
    QGroupBox* proceso = nullptr;
    QProgressBar* barra = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* mgenerar = nullptr;

    void cobroClick();
    void mgenerarClick();
    // The choices of the run as they stand.
    OpcionesRecibo opciones() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery(bool aceptado) override;

private:
    QWidget* paginaAlumnos();
    QWidget* paginaGrupos();
    QGroupBox* grupoCobro();
    QGroupBox* grupoDetalle();
    QGroupBox* grupoProceso();
    void FormShow();
    void terminaProceso(const ResultadoGeneracion& resultado);

    CodigoConNombre* m_alumno1 = nullptr;
    CodigoConNombre* m_alumno2 = nullptr;
    CodigoConNombre* m_grupo1 = nullptr;
    CodigoConNombre* m_grupo2 = nullptr;
    QButtonGroup* m_detalle = nullptr;
};
