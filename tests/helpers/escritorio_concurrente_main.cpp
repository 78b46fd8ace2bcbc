// A desktop saving document lines as fast as it can, for the tests of two desktops writing at once.
// Opens the course database the alias parameters name and runs one road `saves` times:
//   compras  lines of the purchase notes (7, "C-1") and (7, "C-2"): added, their quantity changed,
//            deleted;
//   ventas   the same on the student delivery notes given as NOTA=number (series "A");
//   facturas a new direct invoice of series "B", numbered as its window proposes, with one line;
//   cobros   10 euros collected in cash from one of the pending charges, as the window of pending
//            charges collects it (the collection, its cash-book row, what stays pending);
//   mixto    compras and ventas in turn.
// Lines are chosen as a window would: from what the note showed before the save started. Articles
// are ART1..ART4. Each refusal is written on a line "RECHAZO <message>"; the run ends with
// "HECHOS <number of saves that went through>".

#include "backoffice/albaranes_compra.h"
#include "backoffice/cabeceras_venta.h"
#include "backoffice/lineas_venta.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "receipts/cobros_pendientes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

const QString kArticulos[] = {QStringLiteral("ART1"), QStringLiteral("ART2"), QStringLiteral("ART3"),
                              QStringLiteral("ART4")};

// The line numbers a note shows, read as its window reads them.
std::vector<double> numerosDeLinea(engine::Database& curso, const QString& tabla, const QVariantList& nota)
{
    engine::Table lineas(curso, tabla);
    lineas.setIndexName(QStringLiteral("ialbaran"));
    std::vector<double> numeros;
    if (!lineas.rangeToKey(nota))
        return numeros;
    for (lineas.first(); !lineas.eof(); lineas.next())
        numeros.push_back(lineas.field(QStringLiteral("Numlin")).asFloat());
    return numeros;
}

class Escritorio {
public:
    Escritorio(engine::Database& curso, quint64 semilla, QList<double> notasVenta)
        : m_curso(curso), m_azar(semilla), m_notasVenta(std::move(notasVenta))
    {
    }

    void compra()
    {
        const ClaveAlbaranCompra nota{7, m_azar.bounded(2) ? QStringLiteral("C-1") : QStringLiteral("C-2")};
        const std::vector<double> numeros = numerosDeLinea(m_curso, QStringLiteral("lincom.db"), {nota.proveedor, nota.albaran});
        AlbaranesCompra reglas(m_curso);
        const int que = numeros.empty() ? 0 : m_azar.bounded(5);
        if (que == 4) {
            reglas.borraLinea(nota, elige(numeros));
            return;
        }
        LineaCompra linea;
        linea.ref = kArticulos[m_azar.bounded(4)];
        linea.concepto = QStringLiteral("ARTICULO ") + linea.ref;
        linea.cantidad = m_azar.bounded(1, 6);
        linea.precio = 6.5;
        linea.pcoste = m_azar.bounded(100, 900) / 100.0;
        linea.iva = m_azar.bounded(2) ? 21 : 10;
        if (que == 3) {
            // The same article with another quantity: what the line moves changes, on one article.
            linea.numlin = elige(numeros);
            if (!lineaDe(QStringLiteral("lincom.db"), {nota.proveedor, nota.albaran}, linea.numlin, linea.ref))
                throw engine::DbError(engine::ErrorCode::General, QStringLiteral("La línea ya no existe"));
        }
        reglas.grabaLinea(nota, linea);
    }

    void venta()
    {
        const double numero = m_notasVenta.at(m_azar.bounded(static_cast<int>(m_notasVenta.size())));
        const std::vector<double> numeros = numerosDeLinea(m_curso, QStringLiteral("LINALB.DB"), {QStringLiteral("A"), numero});
        LineasVenta reglas(m_curso, DocumentoVenta::Albaran);
        const int que = numeros.empty() ? 0 : m_azar.bounded(5);
        if (que == 4) {
            reglas.borraLinea(QStringLiteral("A"), numero, elige(numeros));
            return;
        }
        LineaVenta linea;
        linea.ref = kArticulos[m_azar.bounded(4)];
        linea.concepto = QStringLiteral("ARTICULO ") + linea.ref;
        linea.cantidad = m_azar.bounded(1, 4);
        linea.precio = m_azar.bounded(200, 1200) / 100.0;
        linea.iva = m_azar.bounded(2) ? 21 : 10;
        std::optional<LineaVenta> anterior;
        if (que == 3) {
            anterior = LineaVenta{};
            anterior->numlin = elige(numeros);
            linea.numlin = anterior->numlin;
            if (!lineaDe(QStringLiteral("LINALB.DB"), {QStringLiteral("A"), numero}, linea.numlin, linea.ref))
                throw engine::DbError(engine::ErrorCode::General, QStringLiteral("La línea ya no existe"));
        } else {
            // A new line takes 1 + the last number the note showed, as the window gives it.
            linea.numlin = numeros.empty() ? 1 : *std::max_element(numeros.begin(), numeros.end()) + 1;
        }
        reglas.grabaLinea(QStringLiteral("A"), numero, anterior, linea);
    }

    void factura()
    {
        CabeceraVenta cabecera;
        cabecera.serie = QStringLiteral("B");
        cabecera.numero = numeroPropuesto(m_curso, DocumentoVenta::FacturaDirecta, cabecera.serie);
        cabecera.fecha = QDate(2026, 3, 2);
        cabecera.cliente = QStringLiteral("A101");
        cabecera.nombre = QStringLiteral("ANA");
        const double numero = grabaCabeceraNueva(m_curso, DocumentoVenta::FacturaDirecta, cabecera);
        LineaVenta linea;
        linea.numlin = 1;
        linea.ref = kArticulos[m_azar.bounded(4)];
        linea.concepto = QStringLiteral("ARTICULO ") + linea.ref;
        linea.cantidad = 1;
        linea.precio = 10;
        linea.iva = 21;
        LineasVenta(m_curso, DocumentoVenta::FacturaDirecta).grabaLinea(cabecera.serie, numero, std::nullopt, linea);
    }

    void cobro()
    {
        engine::Table pendientes(m_curso, QStringLiteral("pendientea.DB"));
        pendientes.open();
        pendientes.first();
        pendientes.moveBy(m_azar.bounded(pendientes.recordCount()));
        engine::Table cobros(m_curso, QStringLiteral("cobrosa.db"));
        cobros.open();
        CobrosPendientes::preparaCobro(pendientes, cobros, QDate(2026, 3, 2));
        cobros.field(QStringLiteral("Importe")).setValue(10.0);
        cobros.field(QStringLiteral("Fpago")).setValue(1);
        CobrosPendientes::registra(cobros, pendientes);
    }

private:
    double elige(const std::vector<double>& numeros)
    {
        return numeros[static_cast<size_t>(m_azar.bounded(static_cast<int>(numeros.size())))];
    }

    // Whether the note still has that line, and its article then.
    bool lineaDe(const QString& tabla, const QVariantList& nota, double numlin, QString& ref)
    {
        engine::Table lineas(m_curso, tabla);
        lineas.setIndexName(QStringLiteral("ialbaran"));
        if (!lineas.rangeToKey(nota) || !lineas.locate(QStringLiteral("Numlin"), numlin))
            return false;
        ref = lineas.field(QStringLiteral("Ref")).asString().trimmed();
        return true;
    }

    engine::Database& m_curso;
    QRandomGenerator m_azar;
    QList<double> m_notasVenta;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s compras|ventas|facturas|cobros|mixto veces semilla CLAVE=valor ...\n", argv[0]);
        return 2;
    }
    const QString camino = QString::fromLatin1(argv[1]);
    const int veces = QByteArray(argv[2]).toInt();
    const quint64 semilla = QByteArray(argv[3]).toULongLong();
    QStringList params;
    QList<double> notasVenta;
    for (int i = 4; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("NOTA=")))
            notasVenta << arg.mid(5).toDouble();
        else
            params << arg;
    }
    int hechos = 0;
    try {
        engine::Database curso(QString(), params);
        Escritorio escritorio(curso, semilla, notasVenta);
        for (int i = 0; i < veces; ++i) {
            try {
                if (camino == QLatin1String("compras") || (camino == QLatin1String("mixto") && i % 2 == 0))
                    escritorio.compra();
                else if (camino == QLatin1String("ventas") || camino == QLatin1String("mixto"))
                    escritorio.venta();
                else if (camino == QLatin1String("cobros"))
                    escritorio.cobro();
                else
                    escritorio.factura();
                ++hechos;
            } catch (const engine::DbError& e) {
                std::printf("RECHAZO %s\n", e.error().message.simplified().toUtf8().constData());
            }
        }
    } catch (const engine::DbError& e) {
        std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
        return 1;
    }
    std::printf("HECHOS %d\n", hechos);
    return 0;
}
