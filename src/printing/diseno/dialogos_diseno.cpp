/*
 * Wraps each dialog in a function that builds it on the stack, runs it modally and takes its
 * result only after `Accepted`. The editing functions write to their arguments after that point,
 * and the choosing ones return an empty optional before it, so a cancelled dialog has no effect on
 * the caller.
 */
#include "printing/diseno/dialogos_diseno.h"

#include "printing/diseno/dialogo_consultas.h"
#include "printing/diseno/dialogo_datos.h"
#include "printing/diseno/dialogo_expresion.h"
#include "printing/diseno/dialogo_pagina.h"

#include <QPrinterInfo>

namespace printing::diseno {

bool editaPagina(ReportTemplate& plantilla, QWidget* padre)
{
    // The printers are asked for on each call, so one installed meanwhile shows up the next time.
    DialogoPagina dialogo(plantilla, QPrinterInfo::availablePrinterNames(), padre);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    plantilla = dialogo.plantilla();
    return true;
}

bool editaConsultas(std::vector<QuerySpec>& consultas, QWidget* padre, std::vector<std::pair<QString, QString>>* renombres)
{
    DialogoConsultas dialogo(consultas, padre);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    consultas = dialogo.consultas();
    // The renames are handed over only together with the accepted queries; a caller that passes
    // nullptr does without them.
    if (renombres)
        *renombres = dialogo.renombres();
    return true;
}

std::optional<QString> eligeDataset(const ReportTemplate& plantilla, QWidget* padre)
{
    DialogoDatos dialogo(DialogoDatos::Eleccion::Dataset, plantilla, QString(), padre);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.elegido();
}

std::optional<QString> eligeCampo(const ReportTemplate& plantilla, const QString& dataset, QWidget* padre)
{
    DialogoDatos dialogo(DialogoDatos::Eleccion::Campo, plantilla, dataset, padre);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.elegido();
}

std::optional<QString> editaExpresion(const QString& expresion, const ReportTemplate& plantilla, QWidget* padre)
{
    // The dialog keeps a reference to `plantilla`, which holds because it is gone before this
    // function returns.
    DialogoExpresion dialogo(expresion, plantilla, padre);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.expresion();
}

} // namespace printing::diseno
