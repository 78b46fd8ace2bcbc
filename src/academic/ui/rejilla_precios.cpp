/*
 * Builds the whole price group in one pass, headings first and then the two rows of edits. Every
 * label and edit is a child of the group, and the group belongs to the given parent.
 */
#include "academic/ui/rejilla_precios.h"

#include "academic/periodicidades.h"
#include "framework/db_edit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* grupoPrecios(engine::DataSource* fuente, const QString& efectivo, const QString& domiciliado,
                        bool soloLectura, QWidget* parent)
{
    auto* grupo = new QGroupBox(QStringLiteral(" Precios "), parent);
    auto* rejilla = new QGridLayout(grupo);
    const QString filas[] = {QStringLiteral("Efectivo"), QStringLiteral("Domiciliado")};
    // In the same order as the row titles above; one index serves both.
    const QString prefijos[] = {efectivo, domiciliado};
    // Counts from 1 because column 0 holds the row titles and the same number ends the field name.
    for (int columna = 1; columna <= kPeriodicidades; ++columna)
        rejilla->addWidget(new QLabel(nombrePeriodicidad(columna), grupo), 0, columna, Qt::AlignCenter);
    for (int fila = 0; fila < 2; ++fila) {
        rejilla->addWidget(new QLabel(filas[fila], grupo), fila + 1, 0);
        for (int columna = 1; columna <= kPeriodicidades; ++columna) {
            // With a prefix "P", column 3 gives the field "P3".
            const QString campo = prefijos[fila] + QString::number(columna);
            auto* precio = new DbEdit(fuente, campo, grupo);
            precio->setObjectName(campo);
            precio->setDisplayFormat(QStringLiteral("#,0.00"));
            precio->setAlignment(Qt::AlignRight);
            precio->setReadOnly(soloLectura);
            // An edit that cannot be changed is also skipped by the Tab key.
            if (soloLectura)
                precio->setFocusPolicy(Qt::NoFocus);
            rejilla->addWidget(precio, fila + 1, columna);
        }
    }
    return grupo;
}
