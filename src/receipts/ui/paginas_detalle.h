#pragma once

#include "framework/db_choices.h"

#include <QVector>

class QTabWidget;
class QWidget;

namespace engine {
class DataSource;
}

// " Mes que se paga ": the school year's months from October ("Octubre" 10 ... "Septiembre" 9),
// each storing its number.
QVector<DbChoice> mesesDelCurso();

// The nine daily lines of a receipt, a pending charge or a collection under the titles
// "Descripción", "Días", "Precio": the edits of DesNN, DNN and PNN named "v" + the field and, with
// `totales`, the line totals atotalNN read-only under "Total". Typed descriptions turn upper case.
QWidget* lineasDiarias(QWidget* parent, engine::DataSource* fuente, bool soloVer, bool totales);

// The pages " Mensual " and " Diario " of a detail, named `nombre`, showing the one of the row's
// kind (`esMensual`: Diario "M"); the user cannot switch to the other.
QTabWidget* paginasDetalle(const QString& nombre, QWidget* parent, QWidget* paginaMensual, QWidget* paginaDiaria,
                           bool esMensual);
