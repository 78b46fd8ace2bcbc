#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// The picture of a receipt form that "Visualización de recibos" shows under the receipt's data:
// our own drawing, one for a paid receipt ("recibo2.bmp") and one for a receipt still open
// ("recibo4.bmp"), kept in the data root's "bmp" folder, where the office may put its own.

// A place of the form where a value of the receipt is written: the label's name and its box, in
// the picture's pixels (the picture is tamanoDibujoRecibo() big).
struct LugarRecibo {
    QString etiqueta;
    QRect caja;
};

QSize tamanoDibujoRecibo();
const QVector<LugarRecibo>& lugaresRecibo();

// The form drawn: with the stamp "PAGADO" or "PENDIENTE".
QImage dibujaRecibo(bool pagado);

// "recibo2.bmp" (paid) or "recibo4.bmp" (open) in the data root's "bmp" folder.
QString ficheroDibujoRecibo(bool pagado);

// Writes the two pictures into the data root's "bmp" folder when they are not there; pictures
// already there are left as they are.
void instalaDibujosRecibo();
