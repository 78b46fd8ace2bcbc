/*
 * Supplies the ticked and empty box pictures of the printed sheets and chooses between them for
 * each row. instalaDibujosNotas handles the two files, and preparaMarcasNotas hooks the "detalle"
 * band of a loaded template so that each tick picture follows its field in tmpn.
 */
#include "academic/ui/impresion_notas.h"

#include "academic/notas.h"
#include "data/rutas.h"
#include "engine/table.h"
#include "framework/dibujo_instalado.h"
#include "printing/informe.h"

#include <QDir>
#include <QPainter>

namespace {

// Side of the square in pixels. The frame follows it, but the points of the tick are fixed for 32.
constexpr int kLado = 32;

} // namespace

QImage dibujaMarca(bool marcada)
{
    QImage imagen(kLado, kLado, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(2, 2, kLado - 4, kLado - 4));
    if (marcada) {
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF trazo[] = {{7, 16}, {13, 24}, {25, 8}};
        p.drawPolyline(trazo, 3);
    }
    // The painter has to let go of the image before it is returned.
    p.end();
    return imagen;
}

QString ficheroMarca(bool marcada)
{
    return QDir(rutas().dirprograma)
        .filePath(QStringLiteral("bmp/") + (marcada ? QStringLiteral("check1.bmp") : QStringLiteral("check2.bmp")));
}

void instalaDibujosNotas()
{
    // The flag is captured by value, so each drawing function keeps its own.
    for (const bool marcada : {true, false})
        instalaDibujo(ficheroMarca(marcada), [marcada] { return dibujaMarca(marcada); });
}

void preparaMarcasNotas(printing::Informe& informe, engine::Table& tmpn)
{
    if (!informe.banda(QStringLiteral("detalle")))
        return;
    // The ticks the template shows, each with its field, found once for every row printed.
    struct MarcaPresente {
        QString dibujo;
        // Points into tmpn, so the table must stay alive while printing; the value is read afresh
        // for each band.
        engine::Field* campo;
    };
    QVector<MarcaPresente> presentes;
    for (const notas::Marca& m : notas::marcas()) {
        const QString dibujo = QString::fromLatin1(m.dibujo);
        if (informe.componente(dibujo))
            presentes.append({dibujo, &tmpn.field(QString::fromLatin1(m.campo))});
    }
    printing::Informe* destino = &informe;
    const QString marcada = ficheroMarca(true);
    const QString vacia = ficheroMarca(false);
    // The list and both paths are locals, so they are captured by copy.
    informe.antesDeBanda = [destino, presentes, marcada, vacia](printing::Band& banda) {
        if (banda.name.compare(QLatin1String("detalle"), Qt::CaseInsensitive) != 0)
            return true;
        for (const MarcaPresente& m : presentes)
            destino->ponImagen(m.dibujo, notas::marcada(m.campo->asString()) ? marcada : vacia);
        return true;
    };
}
