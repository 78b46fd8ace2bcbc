#include "receipts/ui/campos_ventana.h"

#include <QFileDialog>
#include <QLineEdit>

QLineEdit* lineaTexto(QWidget* padre, const char* nombre, int maximo, bool soloLectura)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setReadOnly(soloLectura);
    if (soloLectura)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString eligePlantillaInforme(QWidget* parent, const QString& carpeta, const QString& propuesto)
{
    QFileDialog elige(parent, QStringLiteral("Abrir"), carpeta, QStringLiteral("Plantillas de informes (*.qr2)"));
    elige.setFileMode(QFileDialog::ExistingFile);
    elige.setDefaultSuffix(QStringLiteral("qr2"));
    elige.selectFile(propuesto);
    if (elige.exec() != QDialog::Accepted || elige.selectedFiles().isEmpty())
        return {};
    return elige.selectedFiles().constFirst();
}
