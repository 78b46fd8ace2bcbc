#pragma once

#include "reports/mail_merge.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

// Letter templates written by python's own zip writer, and merged documents read back by python's
// zipfile and xml.etree (tests/fixtures/combinacion).
class CombinacionFixture {
public:
    static QString guion(const char* nombre)
    {
        return QDir(QStringLiteral(PUMBREL_FIXTURES)).filePath(QStringLiteral("combinacion/") + QLatin1String(nombre));
    }

    static QString python(const QStringList& argumentos)
    {
        QProcess proceso;
        proceso.start(QStringLiteral("python3"), argumentos);
        EXPECT_TRUE(proceso.waitForFinished(60000));
        EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
        return QString::fromUtf8(proceso.readAllStandardOutput());
    }

    // "docx", "odt" or one of their variants ("docx-sin-seccion"): the template's path in the Word
    // folder of the test.
    QString plantilla(const QString& variante) const
    {
        const QString fichero = carpeta.filePath(QStringLiteral("word/CARTA.") + variante.section(u'-', 0, 0));
        QDir().mkpath(carpeta.filePath(QStringLiteral("word")));
        python({guion("plantillas.py"), variante, fichero});
        return fichero;
    }

    static QJsonObject lee(const QString& fichero)
    {
        return QJsonDocument::fromJson(python({guion("lee_combinada.py"), fichero}).toUtf8()).object();
    }

    // A merge that writes to the test's folder and remembers what it was asked to open.
    TMailMerge combinacionDePrueba()
    {
        TMailMerge combinacion([this](const QString& fichero) {
            abiertos << fichero;
            return abrir;
        });
        combinacion.setCarpetaResultado(carpeta.filePath(QStringLiteral("tmp_pumbrel")));
        QDir().mkpath(combinacion.carpetaResultado());
        return combinacion;
    }

    TempFolder carpeta;
    QStringList abiertos;
    bool abrir = true;
};
