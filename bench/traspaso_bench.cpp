// The accounting export's files for 20,000 receipts and 20,000 remittance collections: 80,000
// journal lines (XDIARIO.DBF, 308 bytes a record) and the 20,000 students' sub-accounts
// (XSUBCTA.DBF), written as the export writes them (escribeFicherosContaplus: each file created
// from its layout, then every record encoded and appended with the file opened once).
//
// Beside it, the same bytes through one buffered QFile, written the way a developer who knows the
// dBase III layout writes them by hand: the header and descriptors composed, each record blanked
// and its fields put in place (texts through the code page, numbers right-aligned by to_chars,
// dates as digits) and written record by record. After the first iteration of each side, untimed,
// both files are compared with the other side's: a difference fails the benchmark. Names:
// "Traspaso/<side>/40000/DBF" (support/casos.h); the bare side is "qfile".

#include "backoffice/ficheros_contaplus.h"
#include "data/ficheros_contaplus.h"
#include "support/generador.h"

#include "core/windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRecibos = 20000;
constexpr int kCobros = 20000;
// The date in the header of the files. Both sides use this constant rather than today's date,
// since the files are compared byte by byte.
const QDate kFecha(2024, 4, 1);

struct Datos {
    std::vector<ApunteDiario> apuntes;
    std::vector<SubcuentaContable> subcuentas;
};

// The lines of the export of one receipt and one remittance collection per student, numbered as
// the export numbers them: the receipts first, then the collections.
const Datos& datos()
{
    // Built at the first call and shared by both sides. lado makes that call before its timed
    // loop, so generating the lines is not measured.
    static const Datos d = [] {
        Datos d;
        const QStringList& campos = bench::camposAlumno();
        // Finds a value by its field name. A name that is not in the list gives position -1, for
        // which value() returns an invalid variant and so an empty text.
        const auto valor = [&campos](const QVariantList& v, const char* campo) {
            return v.value(campos.indexOf(QLatin1String(campo))).toString();
        };
        // Runs on through both loops: the receipts take entries 1 to 20000 and the collections
        // 20001 to 40000.
        int asiento = 0;
        const auto asientoDe = [&](const ApunteDiario& a, const QString& debe, const QString& haber, double importe) {
            anotaAsiento(d.apuntes, a, ++asiento, debe, haber, importe);
        };
        QStringList subcuentas;
        for (int i = 0; i < kRecibos; ++i) {
            const QVariantList alumno = bench::valoresAlumno(i);
            // "43" and the code padded to seven digits: student 42 has code "000042" and
            // sub-account "430000042".
            const QString cuenta = QStringLiteral("43") + bench::codigoAlumno(i).rightJustified(7, QLatin1Char('0'));
            const QString nombre = valor(alumno, "Nombre");
            subcuentas << cuenta;
            d.subcuentas.push_back({cuenta, nombre, QStringLiteral("%1X").arg(10000000 + i), valor(alumno, "DOMICILIO"),
                                    valor(alumno, "POBLACION"), valor(alumno, "PROVINCIA"), valor(alumno, "CPOSTAL")});
            const QString numero = QString::number(1000 + i);
            ApunteDiario a;
            // The day stays within 1 to 28, so the date is valid in any month.
            a.fecha = QDate(2024, 3, 1 + i % 28);
            a.concepto = QStringLiteral("N/FRA.A") + numero + QLatin1Char(' ') + nombre;
            a.documento = QStringLiteral("A") + numero;
            a.departamento = QStringLiteral("01");
            a.clave = QStringLiteral("P1");
            // Seven amounts, from 15.50 to 77.00 in steps of 10.25. All are multiples of a
            // quarter, which a double holds exactly, so the two sides have no rounding to disagree
            // on.
            asientoDe(a, cuenta, QStringLiteral("70500000"), 15.5 + i % 7 * 10.25);
            // The entry just noted is the last two lines of the vector: its first line loses the
            // counterpart account and its second gets the invoice number. This relies on
            // anotaAsiento appending exactly two lines per call.
            d.apuntes[d.apuntes.size() - 2].contrapartida.clear();
            d.apuntes.back().factura = 1000 + i;
        }
        for (int j = 0; j < kCobros; ++j) {
            ApunteDiario a;
            a.fecha = QDate(2024, 3, 1 + j % 28);
            // Five hundred collections to a remittance, numbered 12 to 51.
            a.concepto = QStringLiteral("REMESA N. ") + QString::number(12 + j / 500);
            a.documento = QString::number(30000 + j);
            // The remainder wraps round the sub-accounts should there be more collections than
            // receipts; with equal counts each student is collected once.
            asientoDe(a, QStringLiteral("57200001"), subcuentas[j % subcuentas.size()], 30.0 + j % 5);
        }
        return d;
    }();
    return d;
}

// A dBase III file composed by hand into one buffered QFile.
class EscritoAMano {
public:
    // Writes the header at once, so the number of records must be known beforehand and match the
    // later calls of escribe(). For each record call nuevo(), then the field setters, then
    // escribe(); termina() closes the file.
    EscritoAMano(const QString& ruta, const QVector<engine::DbfField>& campos, int registros)
        : m_fichero(ruta), m_campos(campos)
    {
        if (!m_fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(m_fichero.errorString().toStdString());
        // The first byte of a record is the deletion flag, so fields start at 1. Fields of 6 and 8
        // bytes would begin at 1 and 7 and make a record of 15 bytes.
        m_longitud = 1;
        for (const engine::DbfField& c : campos) {
            m_desde.push_back(m_longitud);
            m_longitud += c.length;
        }
        QByteArray cabecera(32, '\0');
        cabecera[0] = 0x03;
        // The year is one byte counted from 1900: 124 for 2024.
        cabecera[1] = char(kFecha.year() - 1900);
        cabecera[2] = char(kFecha.month());
        cabecera[3] = char(kFecha.day());
        // Low byte first, whatever the machine: 80,000 is 0x13880 and is stored as 80 38 01 00.
        for (int i = 0; i < 4; ++i)
            cabecera[4 + i] = char((quint32(registros) >> (8 * i)) & 0xFF);
        // The fixed part, 32 bytes per field and the closing byte. Seven fields give 257, stored
        // as 01 01.
        const int longitudCabecera = 32 + 32 * int(campos.size()) + 1;
        cabecera[8] = char(longitudCabecera & 0xFF);
        cabecera[9] = char(longitudCabecera >> 8);
        // Also low byte first: a record of 308 bytes, 0x134, is stored as 34 01.
        cabecera[10] = char(m_longitud & 0xFF);
        cabecera[11] = char(m_longitud >> 8);
        cabecera[29] = 0x03;
        for (const engine::DbfField& c : campos) {
            // Starts as zeros, so a short name is already padded and the unused bytes have a fixed
            // value. The name must fit in the 11 bytes before the type.
            QByteArray d(32, '\0');
            const QByteArray nombre = c.name.toLatin1();
            std::memcpy(d.data(), nombre.constData(), size_t(nombre.size()));
            d[11] = c.type;
            d[16] = char(c.length);
            d[17] = char(c.decimals);
            cabecera += d;
        }
        cabecera += '\x0D';
        m_fichero.write(cabecera);
        m_registro.resize(m_longitud);
    }

    // Blanks the shared buffer, including the deletion flag, where a space means a live record.
    // Without it, a field not set for this record would keep the text of the previous one.
    char* nuevo()
    {
        std::memset(m_registro.data(), ' ', size_t(m_longitud));
        return m_registro.data();
    }
    // Cuts the text to the field's length before encoding it, which keeps it inside the field as
    // long as a character takes one byte in the code page. A shorter text keeps the blanks of
    // nuevo() on its right.
    void texto(int campo, const QString& t)
    {
        const QByteArray b = encodeWindows1252(QStringView(t).left(m_campos[campo].length));
        std::memcpy(m_registro.data() + m_desde[campo], b.constData(), size_t(b.size()));
    }
    // The start is counted back from the end of the field: 15.5 with two decimals is "15.50",
    // which in a field of 16 bytes begins at its byte 11. The digits must not outnumber the
    // field's length, or they would run into the field before. to_chars ignores the locale, so the
    // decimal sign is a point everywhere.
    void numero(int campo, double n)
    {
        char cifras[32];
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n, std::chars_format::fixed, m_campos[campo].decimals).ptr;
        const int largo = int(fin - cifras);
        std::memcpy(m_registro.data() + m_desde[campo] + m_campos[campo].length - largo, cifras, size_t(largo));
    }
    // Fills year, month and day from their last digit backwards, which supplies the leading zeros:
    // 5 March 2024 becomes 20240305. The field must be 8 bytes wide.
    void fecha(int campo, const QDate& f)
    {
        char* p = m_registro.data() + m_desde[campo];
        const int partes[3] = {f.year(), f.month(), f.day()};
        const int anchos[3] = {4, 2, 2};
        for (int k = 0; k < 3; ++k) {
            int v = partes[k];
            for (int i = anchos[k] - 1; i >= 0; --i, v /= 10)
                p[i] = char('0' + v % 10);
            p += anchos[k];
        }
    }
    void escribe() { m_fichero.write(m_registro.constData(), m_longitud); }
    void termina()
    {
        // The end-of-file mark follows the last record; the flush then pushes out what is still
        // buffered, and a failure there is raised instead of being lost in close().
        m_fichero.write("\x1A", 1);
        if (!m_fichero.flush())
            throw std::runtime_error(m_fichero.errorString().toStdString());
        m_fichero.close();
    }

private:
    QFile m_fichero;
    // A reference, not a copy: the layout given to the constructor must live as long as the
    // writer.
    const QVector<engine::DbfField>& m_campos;
    // Where each field begins within the record, in the order of m_campos.
    std::vector<int> m_desde;
    int m_longitud = 0;
    // One buffer reused for all records, so writing a record allocates nothing for it.
    QByteArray m_registro;
};

// The match is exact, capitals included. A missing field throws its name, which lado reports as
// the error of the benchmark.
int indice(const QVector<engine::DbfField>& campos, const char* nombre)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].name == QLatin1String(nombre))
            return i;
    throw std::runtime_error(nombre);
}

void escribeAMano(const QString& diario, const QString& subcuentas, const Datos& d)
{
    const auto& cd = camposXdiario();
    // Positions are resolved once per file, so the loop over the records works with plain indexes.
    const int asien = indice(cd, "ASIEN"), fecha = indice(cd, "FECHA"), subcta = indice(cd, "SUBCTA"),
              contra = indice(cd, "CONTRA"), concepto = indice(cd, "CONCEPTO"), factura = indice(cd, "FACTURA"),
              documento = indice(cd, "DOCUMENTO"), departa = indice(cd, "DEPARTA"), clave = indice(cd, "CLAVE"),
              monedauso = indice(cd, "MONEDAUSO"), eurodebe = indice(cd, "EURODEBE"), eurohaber = indice(cd, "EUROHABER");
    EscritoAMano j(diario, cd, int(d.apuntes.size()));
    for (const ApunteDiario& a : d.apuntes) {
        j.nuevo();
        j.numero(asien, a.asiento);
        j.fecha(fecha, a.fecha);
        j.texto(subcta, a.subcuenta);
        j.texto(contra, a.contrapartida);
        j.texto(concepto, a.concepto);
        j.texto(documento, a.documento);
        j.texto(departa, a.departamento);
        j.texto(clave, a.clave);
        // Zero means no invoice: the field is left blank rather than written as 0.
        if (a.factura != 0)
            j.numero(factura, a.factura);
        j.texto(monedauso, QStringLiteral("2"));
        // The amount goes into one of the two columns, and the other stays blank.
        j.numero(a.alDebe ? eurodebe : eurohaber, a.importe);
        j.escribe();
    }
    j.termina();

    const auto& cs = camposXsubcta();
    EscritoAMano s(subcuentas, cs, int(d.subcuentas.size()));
    const int cod = indice(cs, "COD"), titulo = indice(cs, "TITULO"), nif = indice(cs, "NIF"),
              domicilio = indice(cs, "DOMICILIO"), poblacion = indice(cs, "POBLACION"), provincia = indice(cs, "PROVINCIA"),
              codpostal = indice(cs, "CODPOSTAL");
    for (const SubcuentaContable& f : d.subcuentas) {
        s.nuevo();
        s.texto(cod, f.codigo);
        s.texto(titulo, f.titulo);
        s.texto(nif, f.nif);
        s.texto(domicilio, f.domicilio);
        s.texto(poblacion, f.poblacion);
        s.texto(provincia, f.provincia);
        s.texto(codpostal, f.codigoPostal);
        s.escribe();
    }
    s.termina();
}

// Gives an empty array when the file cannot be opened.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each side writes into a folder of its own; the first side to finish its untimed first run
// leaves its files for the other to be compared with.
QTemporaryDir& carpeta()
{
    // Lives until the program ends, so the files of the first side are still there when the second
    // one runs.
    static QTemporaryDir c;
    return c;
}

// Common body of both benchmarks: `escribe` gets the paths of the journal and the sub-accounts and
// must write both files anew at each call.
void lado(benchmark::State& state, const char* nombre, const std::function<void(const QString&, const QString&)>& escribe)
{
    const Datos& d = datos();
    const QString dir = QDir(carpeta().path()).filePath(QLatin1String(nombre));
    QDir().mkpath(dir);
    const QString diario = QDir(dir).filePath(QStringLiteral("xdiario.dbf"));
    const QString subcuentas = QDir(dir).filePath(QStringLiteral("xsubcta.dbf"));
    try {
        escribe(diario, subcuentas); // untimed: the files compared with the other side's
        for (const char* otro : {"engine", "qfile"}) {
            const QDir suyo(QDir(carpeta().path()).filePath(QLatin1String(otro)));
            // Skips itself and a side that has left no files yet, so a run filtered to one side
            // compares nothing.
            if (QLatin1String(otro) == QLatin1String(nombre) || !suyo.exists(QStringLiteral("xdiario.dbf")))
                continue;
            if (contenido(diario) != contenido(suyo.filePath(QStringLiteral("xdiario.dbf"))) ||
                contenido(subcuentas) != contenido(suyo.filePath(QStringLiteral("xsubcta.dbf")))) {
                state.SkipWithError("the files differ from the other side's");
                return;
            }
        }
        // Only this loop is timed; each pass writes over the files of the one before.
        for (auto _ : state)
            escribe(diario, subcuentas);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    // Counts receipts and collections, the 40000 of the benchmark's name, not the journal lines,
    // which are twice as many.
    state.counters["filas"] = kRecibos + kCobros;
    state.counters["bytes"] = double(contenido(diario).size() + contenido(subcuentas).size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of the arguments before the benchmarks are registered.
    benchmark::Initialize(&argc, argv);
    const std::string filas = std::to_string(kRecibos + kCobros);
    benchmark::RegisterBenchmark(("Traspaso/engine/" + filas + "/DBF").c_str(), [](benchmark::State& state) {
        lado(state, "engine", [](const QString& diario, const QString& subcuentas) {
            const Datos& d = datos();
            // Gets the same data and the same date as the hand-written side; datos() has already
            // been built by then and only returns the reference.
            escribeFicherosContaplus(diario, subcuentas, d.apuntes, d.subcuentas, kFecha);
        });
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Traspaso/qfile/" + filas + "/DBF").c_str(), [](benchmark::State& state) {
        lado(state, "qfile", [](const QString& diario, const QString& subcuentas) { escribeAMano(diario, subcuentas, datos()); });
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
