#pragma once

#include <QString>

class QGroupBox;
class QWidget;

namespace engine {
class DataSource;
}

// The " Precios " group of the price dialogs: a row "Efectivo" and a row "Domiciliado" of one
// amount per periodicity, under the periodicity names. The edits show the fields <efectivo>1..6
// and <domiciliado>1..6 of the source (each edit named after its field).
QGroupBox* grupoPrecios(engine::DataSource* fuente, const QString& efectivo, const QString& domiciliado,
                        bool soloLectura, QWidget* parent);
