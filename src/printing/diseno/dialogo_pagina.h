#pragma once

#include "printing/report_template.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;

namespace printing::diseno {

// The template's page: title, paper, orientation, margins, printer and "print if empty". It takes
// the values of a template and gives them back, changed, once they fit on a page.
class DialogoPagina : public QDialog {
    Q_OBJECT
public:
    // `impresoras`: the installed printers offered besides the default one.
    DialogoPagina(const ReportTemplate& plantilla, const QStringList& impresoras, QWidget* padre);

    // The template given, with the values shown.
    ReportTemplate plantilla() const;

    QLineEdit* titulo() const { return m_titulo; }
    QComboBox* papel() const { return m_papel; }
    QDoubleSpinBox* ancho() const { return m_ancho; }
    QDoubleSpinBox* alto() const { return m_alto; }
    QComboBox* orientacion() const { return m_orientacion; }
    QDoubleSpinBox* margenIzquierdo() const { return m_izquierdo; }
    QDoubleSpinBox* margenSuperior() const { return m_superior; }
    QDoubleSpinBox* margenDerecho() const { return m_derecho; }
    QDoubleSpinBox* margenInferior() const { return m_inferior; }
    QComboBox* impresora() const { return m_impresora; }
    QCheckBox* imprimirVacio() const { return m_vacio; }
    QDialogButtonBox* botones() const { return m_botones; }

    void accept() override;

private:
    void papelCambiado();

    ReportTemplate m_plantilla;
    QLineEdit* m_titulo;
    QComboBox* m_papel;
    QDoubleSpinBox* m_ancho;
    QDoubleSpinBox* m_alto;
    QComboBox* m_orientacion;
    QDoubleSpinBox* m_izquierdo;
    QDoubleSpinBox* m_superior;
    QDoubleSpinBox* m_derecho;
    QDoubleSpinBox* m_inferior;
    QComboBox* m_impresora;
    QCheckBox* m_vacio;
    QDialogButtonBox* m_botones;
};

} // namespace printing::diseno
