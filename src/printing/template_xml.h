#pragma once

#include "printing/report_template.h"

#include <QByteArray>

#include <optional>

// The contents of a template after its title header: XML that a person can read and edit.
//
//   <informe formato="pumbrel-informe" version="1">
//     <titulo>Alumnos por población</titulo>
//     <pagina papel="A4" orientacion="vertical" izquierdo="10" superior="10" derecho="10" inferior="10"/>
//     <consulta nombre="lista"><sql>SELECT ... WHERE Poblacion = :pob</sql>
//       <parametro nombre="pob" expresion="'MADRID'"/></consulta>
//     <banda tipo="detalle" nombre="detalle" alto="5" datos="lista">
//       <campo nombre="nombre" x="0" y="0" ancho="80" alto="5" dato="lista.Nombre"/>
//     </banda>
//   </informe>
//
// Lengths are millimetres. Attributes left out take their default values.
namespace printing {

inline constexpr int kTemplateFormatVersion = 1;

QByteArray templateToXml(const ReportTemplate& report);

// Nothing (and the reason in *error) for text that is not a template of a version this program
// knows.
std::optional<ReportTemplate> templateFromXml(const QByteArray& xml, QString* error = nullptr);

} // namespace printing
