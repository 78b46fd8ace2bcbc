/*
 * Splits the bytes into records and notes each defect without stopping, so the caller gets all
 * records back, faulty ones included.
 */
#include "lector_registros.h"

#include <QString>

QList<QByteArray> registrosFijos(const QByteArray &bytes, int longitud, QStringList *defectos) {
    QList<QByteArray> lineas = bytes.split('\n');
    // A final line end leaves an empty last piece; empty input gives only that piece, hence no
    // records and no defect.
    if (lineas.last().isEmpty())
        lineas.removeLast();
    else
        *defectos << QStringLiteral("el fichero no acaba en fin de línea");
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QByteArray &linea = lineas[i];
        if (linea.endsWith('\r'))
            linea.chop(1);
        else
            *defectos << QStringLiteral("registro %1 sin CR LF").arg(i + 1);
        if (linea.size() != longitud)
            *defectos << QStringLiteral("registro %1 de %2 caracteres").arg(i + 1).arg(linea.size());
        for (char c : linea) {
            // Where char is signed, bytes from 0x80 up are negative and meet the first test.
            if (c < 0x20 || c > 0x7e) {
                *defectos << QStringLiteral("registro %1 con un carácter no ASCII").arg(i + 1);
                break;
            }
        }
    }
    return lineas;
}
