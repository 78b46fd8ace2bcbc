#pragma once

#include "framework/record_dialog.h"

#include <memory>

class DataGrid;
class DbEdit;
class QCheckBox;

namespace engine {
class DataSource;
class Table;
} // namespace engine

// "Copiar tablas": copies the chosen master tables from the course of the course list's current
// row (the origin) to the course chosen in the dialog's own grid (the destination), after a
// question. Each group's caption turns red while its table is copied and green when done.
class Tdlgcopiar : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcopiar(QWidget *parent = nullptr);
    ~Tdlgcopiar() override;

    DbEdit *origenCodigo = nullptr;
    DbEdit *origenNombre = nullptr;
    DbEdit *origenYear = nullptr;
    DataGrid *DBGrid1 = nullptr;
    // The groups' check boxes, in the order they are copied (lclientes ... lprecacti).
    QList<QCheckBox *> grupos;

protected:
    void showEvent(QShowEvent *event) override;
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    void FormShow();
    bool copia(const QString &origen, const QString &destino);
    QCheckBox *grupoDeTabla(const QString &tabla) const;
    static void colorea(QCheckBox *grupo, const QColor &color);

    std::unique_ptr<engine::Table> m_destinos;
    std::unique_ptr<engine::DataSource> m_dsdestinos;
};
