#pragma once

#include "engine/table.h"
#include "framework/record_dialog.h"

class CodeLookup;
class DbDateEdit;
class DbEdit;
class DbRadioGroup;
class QCheckBox;
class QGroupBox;
class QTabWidget;
class QToolButton;

// "Recibos alumnos": completes the new receipt that the receipt dataset is inserting (the student
// list appends it for its current student) and saves it with FichaRecibo, collected in cash when
// "Pagado" is ticked or left pending otherwise. The series and number shown follow the payment
// form and are only a proposal: the number is taken on OK. When saving fails the engine's error is
// shown, nothing stays written and the dialog stays open on the student. Cancel drops the receipt
// and spends no number.
class Tdlgreci : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgreci(QWidget* parent = nullptr);

    // Opens the dialog on the receipt the dataset is inserting; nothing without one. When it cannot
    // open, the engine's error is shown and the receipt dropped.
    static void abre();

    DbEdit* valumno = nullptr;
    QToolButton* balu = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vserie = nullptr;
    DbEdit* vrecibo = nullptr;
    DbDateEdit* vfecha = nullptr;
    DbEdit* vnconcepto = nullptr;
    DbEdit* vtotal = nullptr;
    DbEdit* DBEdit1 = nullptr; // Pendiente
    QCheckBox* vpagado = nullptr;
    DbRadioGroup* paga = nullptr;
    QGroupBox* db = nullptr;
    DbEdit* vprof = nullptr;
    QToolButton* bprof = nullptr;
    DbEdit* vnprof = nullptr;
    DbRadioGroup* DBRadioGroup1 = nullptr;
    QTabWidget* pc1 = nullptr;

    void vpagadoClick(bool pagado);
    void pagaClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override; // vtotalExit

private:
    QWidget* cabecera();
    QGroupBox* datosBancarios();
    QWidget* paginaMensual();
    void copiaNombre();

    engine::Table m_alumnos; // the dialog's own cursor on the students, for the name
    CodeLookup* m_alumno = nullptr;
    CodeLookup* m_profesor = nullptr;
    QWidget* m_rechazado = nullptr;
};
