#include "printing/diseno/dialogos_diseno.h"

#include "data/modules.h"
#include "printing/expression.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QVBoxLayout>

namespace printing::diseno {

bool editaPagina(ReportTemplate& plantilla, QWidget* padre)
{
    bool ok = false;
    const QString titulo = QInputDialog::getText(padre, QStringLiteral("Página"), QStringLiteral("Título:"),
                                                 QLineEdit::Normal, plantilla.title, &ok);
    if (!ok)
        return false;
    plantilla.title = titulo;
    return true;
}

bool editaConsultas(std::vector<QuerySpec>& consultas, QWidget* padre)
{
    Q_UNUSED(consultas);
    Q_UNUSED(padre);
    return false;
}

std::optional<QString> eligeDataset(const ReportTemplate& plantilla, QWidget* padre)
{
    QStringList nombres;
    for (const QuerySpec& q : plantilla.queries)
        nombres << q.name;
    bool ok = false;
    const QString nombre = QInputDialog::getItem(padre, QStringLiteral("Conjunto de datos"),
                                                 QStringLiteral("Conjunto de datos:"), nombres, 0, false, &ok);
    if (!ok || nombre.isEmpty())
        return std::nullopt;
    return nombre;
}

std::optional<QString> eligeCampo(const ReportTemplate& plantilla, const QString& dataset, QWidget* padre)
{
    Q_UNUSED(plantilla);
    QStringList campos;
    if (engine::Table* tabla = resolveDataset(dataset))
        for (int i = 0; i < tabla->fieldCount(); ++i)
            campos << dataset + QLatin1Char('.') + tabla->field(i).name();
    bool ok = false;
    const QString campo = QInputDialog::getItem(padre, QStringLiteral("Campo"), QStringLiteral("Campo:"), campos, 0,
                                                false, &ok);
    if (!ok || campo.isEmpty())
        return std::nullopt;
    return campo;
}

std::optional<QString> editaExpresion(const QString& expresion, const ReportTemplate& plantilla, QWidget* padre)
{
    Q_UNUSED(plantilla);
    bool ok = false;
    const QString texto = QInputDialog::getText(padre, QStringLiteral("Expresión"), QStringLiteral("Expresión:"),
                                                QLineEdit::Normal, expresion, &ok);
    if (!ok || !Expression::parse(texto))
        return std::nullopt;
    return texto;
}

} // namespace printing::diseno
