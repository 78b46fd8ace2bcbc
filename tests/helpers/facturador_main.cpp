// Another desktop storing direct invoices, for the numbering tests: opens the course database the
// alias parameters name and stores the given number of new "B" invoices one after another, each
// with the number proposed to it left untouched, as a user who only presses OK. Writes each
// number stored on a line; on a failure its message on the error output and status 1.

#include "backoffice/cabeceras_venta.h"
#include "engine/database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s cuantas CLAVE=valor [CLAVE=valor ...]\n", argv[0]);
        return 2;
    }
    const int cuantas = QByteArray(argv[1]).toInt();
    QStringList params;
    for (int i = 2; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);
    try {
        engine::Database curso(QString(), params);
        for (int i = 0; i < cuantas; ++i) {
            CabeceraVenta factura;
            factura.serie = QStringLiteral("B");
            factura.numero = numeroPropuesto(curso, DocumentoVenta::FacturaDirecta, factura.serie);
            factura.fecha = QDate(2026, 3, 2);
            factura.cliente = QStringLiteral("A101");
            factura.nombre = QStringLiteral("ANA");
            const double numero = grabaCabeceraNueva(curso, DocumentoVenta::FacturaDirecta, factura);
            std::printf("%.0f\n", numero);
        }
    } catch (const engine::DbError& e) {
        std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
