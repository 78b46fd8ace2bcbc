#pragma once

#include "backup/entrada_zip.h"

#include <QTreeWidget>

// An archive list of the backup window: one row per entry of the archive last read, under a
// header whose sections take their width from the sample texts.
class ListaZip : public QTreeWidget {
    Q_OBJECT
public:
    ListaZip(const QStringList &cabeceras, const QString &nombre, QWidget *parent = nullptr);

    void muestra(const QList<EntradaZip> &entradas);
    void vacia() { clear(); }
    // SizeHeaders for this list: sections 0 to 7 fit the sample texts in the window's font.
    void ajustaCabecera();
};
