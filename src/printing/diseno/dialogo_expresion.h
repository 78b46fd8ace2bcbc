#pragma once

#include "printing/report_template.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace printing::diseno {

// Edits an expression of reports: buttons insert a field (chosen with the field picker), the
// functions of expressions and the operators at the cursor; "Comprobar" tells whether the text is
// an expression. Accepted only when it is one.
class DialogoExpresion : public QDialog {
    Q_OBJECT
public:
    DialogoExpresion(const QString& expresion, const ReportTemplate& plantilla, QWidget* padre);

    QString expresion() const;

    QPlainTextEdit* texto() const { return m_texto; }
    QPushButton* campo() const { return m_campo; }
    // The button that inserts a function or an operator, by its text ("SUM", "<>"); nullptr if none.
    QPushButton* boton(const QString& texto) const;
    QPushButton* comprobar() const { return m_comprobar; }
    QLabel* estado() const { return m_estado; }
    QDialogButtonBox* botones() const { return m_botones; }

    void accept() override;

private:
    void inserta(const QString& texto, int retroceso = 0);
    void comprobarClick();

    const ReportTemplate& m_plantilla;
    QPlainTextEdit* m_texto;
    QPushButton* m_campo;
    QPushButton* m_comprobar;
    QLabel* m_estado;
    QDialogButtonBox* m_botones;
};

} // namespace printing::diseno
