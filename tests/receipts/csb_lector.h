#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A reader of the CSB direct-debit files, Cuaderno 19 and Cuaderno 58, written from the published
// AEB record layouts alone so that tests do not judge the writers by their own code. Positions are
// those of the layouts: 1-based, both ends included. Every record is 162 characters and CR LF;
// positions the layouts leave free must be blank and numeric fields digits, or a defect is noted.

enum class CuadernoCsb { C19, C58 };

struct AdeudoCsbLeido {
    QString nif;
    QString sufijo;
    QString referencia;
    QString titular;
    QString entidad;
    QString oficina;
    QString dc;
    QString cuenta;
    QString importeTexto; // the ten digits as written
    qint64 importe = 0;   // cents
    QString codigoDevolucion;
    QString referenciaInterna;
    QString concepto;
    QString vencimiento;              // Cuaderno 58
    QMap<QString, QStringList> opcionales; // "5681" -> its three concepts
    // The domicile record (5686 / 5676), when present.
    bool conDomicilio = false;
    QString nombreDomicilio; // Cuaderno 19
    QString domicilio;
    QString plaza;
    QString codigoPostal;
    QString localidadOrdenante; // Cuaderno 58
    QString provinciaOrdenante;
    QString fechaCredito;
};

struct FicheroCsbLeido {
    QStringList defectos;
    QStringList codigos; // of every record, in order

    // Presenter header.
    QString nifPresentador;
    QString sufijoPresentador;
    QString fechaConfeccion;
    QString nombrePresentador;
    QString entidadReceptora;
    QString oficinaReceptora;
    // Ordenante header.
    QString nifOrdenante;
    QString sufijoOrdenante;
    QString fechaOrdenante;
    QString fechaCargo; // Cuaderno 19 only
    QString nombreOrdenante;
    QString cuentaOrdenante; // entity, office, DC and account: 20 digits
    QString procedimiento;

    QList<AdeudoCsbLeido> adeudos;

    // Ordenante totals.
    qint64 totalOrdenante = 0;
    qint64 adeudosOrdenante = 0;
    qint64 registrosOrdenante = 0;
    // File totals.
    qint64 ordenantes = 0;
    qint64 totalGeneral = 0;
    qint64 adeudosGeneral = 0;
    qint64 registrosGeneral = 0;
};

FicheroCsbLeido leeFicheroCsb(const QByteArray &bytes, CuadernoCsb cuaderno);
