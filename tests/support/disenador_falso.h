#pragma once

#include "data/rutas.h"
#include "printing/disenador_informes.h"
#include "printing/template_file.h"

#include <QDir>
#include <QString>
#include <QStringList>

// A designer standing in for the program's: it records each call ("nuevo Nuevo.QR2") and, when
// told, "saves" the session's template as a file of "REPORT" with a title, telling `alGuardar`.
class DisenadorFalso : public printing::DisenadorInformes {
public:
    QStringList llamadas;
    QString guardaComo;    // the bare file name a session saves under; empty: it saves nothing
    QString tituloGuardado;
    bool editaDevuelve = true;

    void nuevo(const QString& nombre, QWidget*) override
    {
        llamadas << QStringLiteral("nuevo ") + nombre;
        guarda();
    }
    bool edita(const QString& nombre, QWidget*) override
    {
        llamadas << QStringLiteral("edita ") + nombre;
        if (editaDevuelve)
            guarda();
        return editaDevuelve;
    }
    void vistaPrevia(const QString& nombre) override { llamadas << QStringLiteral("vistaPrevia ") + nombre; }
    void imprime(const QString& nombre) override { llamadas << QStringLiteral("imprime ") + nombre; }

private:
    void guarda()
    {
        if (guardaComo.isEmpty())
            return;
        printing::ReportTemplate plantilla;
        plantilla.title = tituloGuardado;
        printing::saveTemplate(plantilla, QDir(rutas().dirinformes).filePath(guardaComo));
        if (alGuardar)
            alGuardar(guardaComo);
    }
};
