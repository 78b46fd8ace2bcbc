#pragma once

// A course ready for the accounting export, and the files it leaves read back without the
// program's own reader: python3-dbfread, and a byte check written from the dBase III layout.
//
// The course: cash account 570000000 (sub-accounts of 9 characters); CUENTAS1 with Ingresos
// 70500000, Cbanco 57200001, Dpto "01", Proyecto "P1" and the folder "contaplus/traspaso" of the
// test's root (not made yet); student 123 "GARCÍA LÓPEZ, ANA MARÍA" with NIF and address; receipt
// A345 of 15.50 (05/03/2024) and receipt A350 dated after the export's day; the collections of
// receipt 346 in remittance 12 (30.00) and of receipt 347 without remittance; one entry 57200000 /
// 43000000 of 50.00 flagged "N"; cash rows flagged "N" and "" within the period and one after it.

#include "backoffice/traspaso_contaplus.h"
#include "data/modules.h"
#include "support/course_fixture.h"
#include "support/dbfread.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

inline const QDate kHasta(2024, 3, 31);

class TraspasoFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // CUENTAS1 Dir holds 35 characters: the folder is given relative to the working folder.
        m_anterior = QDir::currentPath();
        QDir::setCurrent(root.path());
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}});
        add(dm1()->dataset("cuentas"), {{"Ingresos", "70500000"},
                                         {"Cbanco", "57200001"},
                                         {"Depar", "01"},
                                         {"Proy", "P1"},
                                         {"Dir", "contaplus/traspaso"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "123"},
                                         {"Nombre", "GARCÍA LÓPEZ, ANA MARÍA"},
                                         {"CIF", "12345678Z"},
                                         {"DOMICILIO", "C/ MAYOR, 1"},
                                         {"POBLACION", "LEÓN"},
                                         {"PROVINCIA", "LEÓN"},
                                         {"CPOSTAL", "24001"}});
        engine::Table& recibos = dm1()->dataset("pena");
        add(recibos, {{"Serie", "A"}, {"Factura", 345}, {"Fechafra", QDate(2024, 3, 5)}, {"Total", 15.5},
                      {"Pendiente", 15.5}, {"Nomcli", "GARCÍA LÓPEZ, ANA MARÍA"}, {"Cliente", "123"}});
        add(recibos, {{"Serie", "A"}, {"Factura", 350}, {"Fechafra", QDate(2024, 4, 2)}, {"Total", 15.5},
                      {"Nomcli", "GARCÍA LÓPEZ, ANA MARÍA"}, {"Cliente", "123"}});
        engine::Table& cobros = dm1()->dataset("coba");
        add(cobros, {{"Serie", "A"}, {"Factura", 346}, {"Fecha", QDate(2024, 3, 10)}, {"Importe", 30.0},
                     {"Remesa", 12}, {"Cliente", "123"}});
        add(cobros, {{"Serie", "B"}, {"Factura", 347}, {"Fecha", QDate(2024, 3, 11)}, {"Importe", 20.0},
                     {"Remesa", 0}, {"Cliente", "123"}});
        add(dm1()->dataset("asientos"), {{"Ctadebe", "57200000"}, {"Ctahaber", "43000000"}, {"Importe", 50.0},
                                          {"Concepto", "DEVOLUCION REC A344"}, {"Fecha", QDate(2024, 3, 12)},
                                          {"Marca", "N"}});
        engine::Table& caja = dm1()->dataset("caixa");
        add(caja, {{"Fecha", QDate(2024, 3, 5)}, {"Concept", "COB REC Nº A345"}, {"Debe", 15.5}, {"Contabil", "N"}});
        add(caja, {{"Fecha", QDate(2024, 3, 6)}, {"Concept", "MATERIAL OFICINA"}, {"Haber", 7.0}});
        add(caja, {{"Fecha", QDate(2024, 4, 3)}, {"Concept", "ABRIL"}, {"Debe", 1.0}, {"Contabil", "N"}});
    }

    void TearDown() override {
        QDir::setCurrent(m_anterior);
        CourseFixture::TearDown();
    }

    QString carpeta() const { return root.filePath("contaplus/traspaso"); }
    QString enCarpeta(const char* nombre) const { return QDir(carpeta()).filePath(QLatin1String(nombre)); }

    engine::Database& curso() { return session.database(kAliasCurso); }

    TraspasoContaplus::Opciones opciones() {
        engine::Table& cuentas = dm1()->dataset("cuentas");
        cuentas.first();
        return {kHasta, CuentasContables::deFila(cuentas), QDate(2024, 4, 1)};
    }
    TraspasoContaplus::Resultado exporta(const TraspasoContaplus::Opciones& o) { return TraspasoContaplus(curso()).ejecuta(o); }
    TraspasoContaplus::Resultado exporta() { return exporta(opciones()); }

    // The export flags of every table, read apart from the windows' datasets.
    QStringList marcas() {
        return filas("recibos.db", {"Serie", "Factura", "Modif"}) + filas("cobrosa.db", {"Factura", "Modif"}) +
               filas("caixa", {"Concept", "Contabil"}) + filas("asientos.DB", {"Concepto", "Marca"});
    }
    static QStringList sinMarcar() {
        return {"A | 345 | ",     "A | 350 | ",       "346 | ",     "347 | ",       "COB REC Nº A345 | N",
                "MATERIAL OFICINA | ", "ABRIL | N", "DEVOLUCION REC A344 | N"};
    }

    QString m_anterior;

    static QByteArray lee(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A dBase III file as its public layout describes it, checked byte by byte: the header (version
// 0x03, the date given, the record count, the header's and the records' lengths, the code page
// byte 0x03), the field descriptors up to 0x0D, records that each begin with the blank of a live
// record, an end mark 0x1A right after the last one, and every field in its form: numbers blank or
// right-aligned digits with a point and exactly their decimals, dates blank or YYYYMMDD, logicals
// blank or T/F. The records come back as the raw text of each field, by field name.
struct Descriptor {
    QByteArray nombre;
    char tipo;
    int ancho;
    int decimales;
};
struct DbaseLeido {
    std::vector<Descriptor> campos;
    std::vector<QMap<QByteArray, QByteArray>> registros;
    int longitudCabecera = 0;
    int longitudRegistro = 0;
};

inline quint32 enteroLE(const QByteArray& b, int pos, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[pos + i]);
    return v;
}

inline DbaseLeido compruebaDbase(const QByteArray& b, const QDate& fecha) {
    DbaseLeido leido;
    if (b.size() < 33) {
        ADD_FAILURE() << "file too short: " << b.size();
        return leido;
    }
    EXPECT_EQ(quint8(b[0]), 0x03) << "dBase III without memo";
    EXPECT_EQ(QDate(1900 + quint8(b[1]), quint8(b[2]), quint8(b[3])), fecha);
    const int registros = int(enteroLE(b, 4, 4));
    leido.longitudCabecera = int(enteroLE(b, 8, 2));
    leido.longitudRegistro = int(enteroLE(b, 10, 2));
    EXPECT_EQ(quint8(b[29]), 0x03) << "code page byte: Windows ANSI 1252";
    int pos = 32;
    int suma = 1;
    while (pos < b.size() && b[pos] != '\x0D') {
        const QByteArray d = b.mid(pos, 32);
        leido.campos.push_back({d.left(11).left(d.left(11).indexOf('\0')), d[11], quint8(d[16]), quint8(d[17])});
        suma += quint8(d[16]);
        pos += 32;
    }
    EXPECT_EQ(leido.longitudCabecera, pos + 1) << "32 bytes, 32 per field and the 0x0D";
    EXPECT_EQ(leido.longitudRegistro, suma) << "the deletion flag and every field";
    EXPECT_EQ(b.size(), leido.longitudCabecera + registros * leido.longitudRegistro + 1);
    EXPECT_EQ(b.back(), '\x1A');
    for (int r = 0; r < registros; ++r) {
        const QByteArray registro = b.mid(leido.longitudCabecera + r * leido.longitudRegistro, leido.longitudRegistro);
        EXPECT_EQ(registro[0], ' ') << "record " << r + 1 << " is live";
        QMap<QByteArray, QByteArray> valores;
        int desde = 1;
        for (const Descriptor& c : leido.campos) {
            const QByteArray v = registro.mid(desde, c.ancho);
            desde += c.ancho;
            valores.insert(c.nombre, v);
            const bool blanco = v.trimmed().isEmpty();
            if (c.tipo == 'N' && !blanco) {
                const QString patron = c.decimales ? QStringLiteral("^ *-?\\d+\\.\\d{%1}$").arg(c.decimales)
                                                   : QStringLiteral("^ *-?\\d+$");
                EXPECT_TRUE(QRegularExpression(patron).match(QString::fromLatin1(v)).hasMatch())
                    << c.nombre.constData() << " of record " << r + 1 << ": '" << v.constData() << "'";
            } else if (c.tipo == 'D' && !blanco) {
                EXPECT_TRUE(QDate::fromString(QString::fromLatin1(v), QStringLiteral("yyyyMMdd")).isValid())
                    << c.nombre.constData() << ": '" << v.constData() << "'";
            } else if (c.tipo == 'L') {
                EXPECT_TRUE(v == " " || v == "T" || v == "F") << c.nombre.constData() << ": '" << v.constData() << "'";
            }
        }
        leido.registros.push_back(valores);
    }
    return leido;
}

// The value of a field of a dbfread record, by the field's name.
inline QJsonValue campoDbfread(const QJsonObject& tabla, const QJsonArray& registro, const char* nombre) {
    const QJsonArray campos = tabla["fields"].toArray();
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].toArray()[0].toString() == QLatin1String(nombre))
            return registro[i];
    ADD_FAILURE() << "no field " << nombre;
    return {};
}
