#pragma once

#include "data/diario_colocacion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <utility>

// A restore of the backup tool into `destino` killed (SIGKILL, in a child process) once `colocados`
// of its files are in place, as its placement journal leaves it: each name of `nuevos` gets the new
// bytes, in place of the file of that name when there is one.
inline void restauracionMatada(const QString &destino, const QList<std::pair<QString, QByteArray>> &nuevos, int colocados) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto restauraYMuere = [&] {
        const auto bloqueo = bloqueoRestauracion(destino);
        QString error;
        const auto diario = DiarioColocacion::prepara(destino, &error);
        if (!diario)
            std::exit(2);
        QList<DiarioColocacion::Archivo> archivos;
        for (const auto &[nombre, bytes] : nuevos) {
            QFile nuevo(QDir(diario->nuevos()).filePath(nombre));
            if (!nuevo.open(QIODevice::WriteOnly) || nuevo.write(bytes) != bytes.size())
                std::exit(2);
            const QString final = QDir(destino).filePath(nombre);
            const bool conAnterior = QFileInfo::exists(final);
            if (conAnterior && ::link(QFile::encodeName(final).constData(),
                                      QFile::encodeName(QDir(diario->anteriores()).filePath(nombre)).constData()) != 0)
                std::exit(2);
            archivos.append({nombre, conAnterior});
        }
        DiarioColocacion::pasoDePrueba = [colocados](DiarioColocacion::Paso paso, int n) {
            if (paso == DiarioColocacion::Paso::Colocado && n == colocados)
                std::raise(SIGKILL);
        };
        diario->coloca(archivos, {}, {}, &error);
        std::exit(0);
    };
    EXPECT_EXIT(restauraYMuere(), testing::KilledBySignal(SIGKILL), "");
}
