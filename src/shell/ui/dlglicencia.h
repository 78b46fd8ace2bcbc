#pragma once

#include <QDialog>

#include <functional>

class QPrinter;
class QPushButton;
class QTextBrowser;

// "Licencia de uso.": the licence terms shipped beside the program, read-only, with "Imprimir"
// and "Salir".
class Tdlglicencia : public QDialog {
    Q_OBJECT
public:
    // The terms of the program's folder.
    static QString ficheroLicencia(const QString& carpetaPrograma);
    static QString mensajeSinLicencia() { return QStringLiteral(" No existe el archivo LICENCIA.HTML "); }

    explicit Tdlglicencia(const QString& fichero, QWidget* parent = nullptr);

    // Lets the user choose the printer; the print dialog unless replaced. False: do not print.
    std::function<bool(QPrinter&)> eligeImpresora;

    QTextBrowser* RichEdit1;
    QPushButton* Imprimir;
    QPushButton* Salir;

    void ImprimirClick();

private:
    // The terms' text; empty, after saying so, when the file cannot be read.
    QString leeLicencia() const;

    QString m_fichero;
};
