/*
 * Runs a modal dialog that accepts a single existing file and adds "qr2" to a name typed without
 * an extension.
 */
#include "framework/eleccion_plantilla.h"

#include <QFileDialog>

QString eligePlantillaInforme(QWidget* parent, const QString& carpeta, const QString& propuesto)
{
    QFileDialog elige(parent, QStringLiteral("Abrir"), carpeta, QStringLiteral("Plantillas de informes (*.qr2)"));
    elige.setFileMode(QFileDialog::ExistingFile);
    elige.setDefaultSuffix(QStringLiteral("qr2"));
    elige.selectFile(propuesto);
    // The list is checked too, because constFirst() needs at least one entry.
    if (elige.exec() != QDialog::Accepted || elige.selectedFiles().isEmpty())
        return {};
    return elige.selectedFiles().constFirst();
}
