#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A reader of SEPA direct-debit files in the Spanish fixed-width layout (norm 19-14), written from the
// published record layout alone so that tests do not judge the writer by its own code. Positions are
// those of the layout: 1-based, both ends included.

struct Adeudo03Leido {
    QString version;
    QString referenciaAdeudo;
    QString referenciaMandato;
    QString secuencia;
    qint64 importe = 0;
    QString fechaFirma;
    QString nombreDeudor;
    QString domicilio;
    QString pais;
    QString tipoCuenta;
    QString iban;
    QString concepto;
};

struct TotalesLeidos {
    QString identificador; // records 04 and 05
    QString fechaCobro;    // record 04
    qint64 importe = 0;
    qint64 adeudos = 0;
    qint64 registros = 0;
};

struct FicheroSepaLeido {
    QStringList defectos; // breaches of the layout: record length, line ends, characters, record order

    // 01
    QString version;
    QString identificadorPresentador;
    QString nombrePresentador;
    QString fechaCreacion;
    QString identificacionFichero;
    QString entidadReceptora;
    QString oficinaReceptora;
    // 02
    QString identificadorAcreedor;
    QString fechaCobro;
    QString nombreAcreedor;
    QString direccionAcreedor1;
    QString direccionAcreedor2;
    QString direccionAcreedor3;
    QString paisAcreedor;
    QString ibanAcreedor;

    QList<Adeudo03Leido> adeudos;
    TotalesLeidos totales04;
    TotalesLeidos totales05;
    TotalesLeidos totales99;
};

FicheroSepaLeido leeFicheroSepa(const QByteArray &bytes);

// ISO 13616 check: the first four characters moved to the end, letters as 10..35, remainder 1 mod 97.
bool ibanValido(const QString &iban);

// ISO 7064 MOD 97-10 over the NIF (characters 8 onwards) followed by "ES00", computed digit by digit.
QString digitosControlAcreedor(const QString &nif);
bool identificadorAcreedorValido(const QString &identificador);
