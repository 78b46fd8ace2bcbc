#pragma once

#include "framework/record_dialog.h"

#include <QHash>

class DbEdit;
class QLabel;

// "Visualización de recibos": the current receipt of the receipt list written over the picture
// of a receipt form, each value in its place (number, town, amount and amount in words, dates,
// concept and the first four activities, the academy's name, the student's bank account and
// name), with the number, the amount and the due date beside it. The picture is "recibo4.bmp"
// while something is still to be paid, "recibo2.bmp" once it is paid; one that cannot be loaded
// is said and the window shows without it.
class Tverrecibodlg : public TWndDatos {
    Q_OBJECT
public:
    explicit Tverrecibodlg(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    DbEdit* vrecibo = nullptr;
    DbEdit* vimporte = nullptr;
    DbEdit* vvto = nullptr;
    // The labels on the picture, by name ("lrecibo", "limporte", "lalumno"...).
    QLabel* etiqueta(const QString& nombre) const { return m_etiquetas.value(nombre); }
    // The picture file shown (or that could not be loaded).
    const QString& dibujo() const { return m_dibujo; }

private:
    void FormCreate();

    QHash<QString, QLabel*> m_etiquetas;
    QString m_dibujo;
};
