#pragma once

#include "printing/exportacion_datos.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;

namespace engine {
class Cursor;
}

namespace printing {

// "Exportar datos": the user chooses the format (the spreadsheet unless another is chosen) and,
// on "Exportar", the file; the rows are written with their progress shown, and the time the
// export ended is shown under it. The clipboard takes the rows without asking for a file.
class DialogoExportacion : public QDialog {
    Q_OBJECT
public:
    // Asks where to write: the chosen file, or empty when the user gave up.
    using ElegirFichero =
        std::function<QString(QWidget* padre, const QString& titulo, const QString& propuesto, const QString& filtro)>;

    explicit DialogoExportacion(DatosExportados datos, QWidget* parent = nullptr);

    ElegirFichero eligeFichero; // the desktop's save dialog unless replaced

    QButtonGroup* formatos = nullptr; // button ids are FormatoExportacion values
    QProgressBar* progreso = nullptr;
    QLabel* marcaTiempo = nullptr;
    QPushButton* exportar = nullptr;
    QPushButton* salir = nullptr;

    FormatoExportacion formatoElegido() const;
    void eligeFormato(FormatoExportacion formato);
    void exportarClick();
    // The file the last export wrote; empty before one, or when it went to the clipboard.
    const QString& ficheroEscrito() const { return m_fichero; }

private:
    QString ficheroPropuesto(const DescripcionFormato& formato) const;

    QString m_titulo;
    ExportacionDatos m_exportacion;
    QString m_fichero;
};

// Reads every row of the cursor and opens "Exportar datos" on them, modally.
void exportaDatos(engine::Cursor& cursor, const QString& titulo, QWidget* parent = nullptr);

} // namespace printing
