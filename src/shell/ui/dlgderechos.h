#pragma once

#include <QDialog>

class DataGrid;
class DbEdit;
class QPushButton;
class TableModel;

// The rights of the users dataset's current user: the rows the rights dataset shows (its caller
// restricts it to the user), one check box per letter, written at once; "activar" and
// "desactivar" grant or remove every letter of every row.
class Tdlgderechos : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgderechos(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QPushButton* activar = nullptr;
    QPushButton* desactivar = nullptr;

    void activarClick();
    void desactivarClick();

private:
    void marca(const QString& valor);

    TableModel* m_modelo = nullptr;
    int m_columna = 0;
};
