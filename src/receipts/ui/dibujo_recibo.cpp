/*
 * Paints the background picture of a receipt, one for paid and one for pending, and tells where
 * each value goes on it. The drawing and lugaresRecibo share the table of boxes, so moving a box
 * moves its caption and its value together. instalaDibujosRecibo hands both pictures to
 * instalaDibujo with their file names and a function that paints them on demand.
 */
#include "receipts/ui/dibujo_recibo.h"

#include "data/rutas.h"
#include "framework/dibujo_instalado.h"

#include <QDir>
#include <QPainter>

namespace {

// A box of the form: its caption over the place where the value goes.
struct Casilla {
    const char* titulo;
    QRect marco;
};

// lugaresRecibo picks these by position, from 0 to 11, so a box added or moved in the middle
// shifts the values of those after it.
const Casilla kCasillas[] = {
    {"RECIBO Nº", {10, 50, 130, 40}},
    {"LOCALIDAD DE EXPEDICIÓN", {150, 50, 230, 40}},
    {"IMPORTE", {390, 50, 200, 40}},
    {"FECHA DE EXPEDICIÓN", {10, 98, 180, 40}},
    {"VENCIMIENTO", {200, 98, 180, 40}},
    {"LA CANTIDAD DE", {10, 146, 580, 34}},
    {"CONCEPTO", {10, 188, 380, 92}},
    {"ENTIDAD", {10, 288, 60, 40}},
    {"OFICINA", {75, 288, 60, 40}},
    {"D.C.", {140, 288, 40, 40}},
    {"CUENTA", {185, 288, 130, 40}},
    {"NOMBRE DEL ALUMNO", {325, 288, 265, 40}},
};

// The place of a value inside a box: under its caption.
QRect dentro(const QRect& marco, int linea = 0, int alto = 20)
{
    // Leaves 4 pixels at each side and 15 above for the caption. The first box, at 10,50 and 130
    // by 40, gives a place at 14,65 of 122 by 20. Each further line goes down 15.
    return QRect(marco.left() + 4, marco.top() + 15 + linea * 15, marco.width() - 8, alto);
}

} // namespace

QSize tamanoDibujoRecibo() { return {600, 340}; }

const QVector<LugarRecibo>& lugaresRecibo()
{
    static const QVector<LugarRecibo> lugares = [] {
        const auto caja = [](int casilla) { return kCasillas[casilla].marco; };
        QVector<LugarRecibo> l = {
            {QStringLiteral("lempresa"), QRect(14, 10, 360, 26)},
            {QStringLiteral("lrecibo"), dentro(caja(0))},
            {QStringLiteral("lpoblacion"), dentro(caja(1))},
            {QStringLiteral("limporte"), dentro(caja(2))},
            {QStringLiteral("lfecha"), dentro(caja(3))},
            {QStringLiteral("lvto"), dentro(caja(4))},
            {QStringLiteral("lletra"), dentro(caja(5), 0, 16)},
            {QStringLiteral("lconcepto"), dentro(caja(6), 0, 15)},
        };
        // Four lines under lconcepto in the same box: their tops run from 218 to 263, and the last
        // ends at 278, inside the box that ends at 280.
        for (int i = 1; i <= 4; ++i)
            l << LugarRecibo{QStringLiteral("ldes%1").arg(i), dentro(caja(6), i, 15)};
        l << LugarRecibo{QStringLiteral("lentidad"), dentro(caja(7))}
          << LugarRecibo{QStringLiteral("loficina"), dentro(caja(8))}
          << LugarRecibo{QStringLiteral("ldc"), dentro(caja(9))}
          << LugarRecibo{QStringLiteral("lcuenta"), dentro(caja(10))}
          << LugarRecibo{QStringLiteral("lalumno"), dentro(caja(11))};
        return l;
    }();
    return lugares;
}

QImage dibujaRecibo(bool pagado)
{
    QImage imagen(tamanoDibujoRecibo(), QImage::Format_RGB32);
    const QColor tinta = pagado ? QColor(30, 110, 60) : QColor(150, 40, 40);
    const QColor fondo = pagado ? QColor(240, 250, 242) : QColor(252, 244, 238);
    // A new QImage has undefined pixels, so the fill must come before any drawing.
    imagen.fill(fondo);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tinta, 2));
    p.drawRect(QRect(QPoint(2, 2), tamanoDibujoRecibo() - QSize(5, 5)));
    // A band of fine lines behind the heading, as on printed forms.
    p.setPen(QPen(tinta.lighter(170), 1));
    for (int x = 4; x < 596; x += 6)
        p.drawLine(x, 4, x + 30, 42);

    QFont titulo(QStringLiteral("Sans Serif"), 16, QFont::Bold);
    p.setFont(titulo);
    p.setPen(tinta);
    p.drawText(QRect(380, 8, 208, 32), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("RECIBO"));

    QFont rotulo(QStringLiteral("Sans Serif"), 6);
    p.setFont(rotulo);
    for (const Casilla& c : kCasillas) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(c.marco);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(tinta, 1));
        p.drawRect(c.marco);
        p.drawText(c.marco.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(c.titulo));
    }

    // The stamp beside the concept.
    const QRect sello(410, 200, 170, 70);
    p.save();
    // Rotation turns about the origin, so the origin is moved to the stamp's centre first and the
    // rectangle is laid out around 0,0.
    p.translate(sello.center());
    p.rotate(-12);
    const QRect centrado(-sello.width() / 2, -sello.height() / 4, sello.width(), sello.height() / 2);
    p.setPen(QPen(tinta, 3));
    p.drawRoundedRect(centrado, 6, 6);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 15, QFont::Bold));
    p.drawText(centrado, Qt::AlignCenter, pagado ? QStringLiteral("PAGADO") : QStringLiteral("PENDIENTE"));
    p.restore();
    // The painter must let go of the image before it is returned.
    p.end();
    return imagen;
}

QString ficheroDibujoRecibo(bool pagado)
{
    return QDir(rutas().dirprograma)
        .filePath(QStringLiteral("bmp/") + (pagado ? QStringLiteral("recibo2.bmp") : QStringLiteral("recibo4.bmp")));
}

void instalaDibujosRecibo()
{
    // The flag is captured by value, so each function keeps its own whenever it is called.
    for (const bool pagado : {true, false})
        instalaDibujo(ficheroDibujoRecibo(pagado), [pagado] { return dibujaRecibo(pagado); });
}
