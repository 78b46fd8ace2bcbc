#pragma once

#include <QString>
#include <QUrl>

// The pages the program opens. Pumbrel has no page on the web: its own page is the help page
// shipped beside the program, whose sections answer for the product, the support and the report
// generator.

QString ficheroAyuda(const QString& carpetaPrograma); // "ayuda.html" of the program's folder
QUrl paginaProducto(const QString& carpetaPrograma);
QUrl paginaSoporte(const QString& carpetaPrograma);
QUrl paginaGenerador(const QString& carpetaPrograma);
