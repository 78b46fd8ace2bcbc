#pragma once

#include "backup/lista_quemado.h"

#include <QTreeWidget>

// The burn list "clBox": a row per file or folder to write, its check box telling whether a
// folder's sub-folders go too. Folders and files are dropped on it from the source browser (or
// added with anade); a double click deletes a row.
class VistaListaQuemado : public QTreeWidget {
    Q_OBJECT
public:
    explicit VistaListaQuemado(QWidget *parent = nullptr);

    void anade(const FilaQuemado &fila);
    QList<FilaQuemado> filas() const;
    // Every row checked, as each show of the window leaves them.
    void marcaTodas();

signals:
    // Paths dropped from the source browser.
    void soltadas(const QStringList &rutas);

protected:
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;

private:
    bool aceptaArrastre(const QDropEvent *evento) const;
};
