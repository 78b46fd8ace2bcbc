#pragma once

#include <QWidget>

class DbCheckBox;
class DbEdit;

namespace engine {
class DataSource;
}

// Under the student list, read only, the current student's " Datos de contacto ", " Teléfonos "
// (#1 to #4), " Ampa / Apa " and " Año escolar " month flags.
class PanelContactoAlumno : public QWidget {
    Q_OBJECT
public:
    PanelContactoAlumno(engine::DataSource* alumnos, QWidget* parent = nullptr);

private:
    DbEdit* edit(engine::DataSource* alumnos, const QString& campo, int ancho = 0);
    DbCheckBox* marca(engine::DataSource* alumnos, const QString& texto, const QString& campo);
};
