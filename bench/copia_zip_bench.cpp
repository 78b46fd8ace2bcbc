// Archiving a 200 MB data folder for a backup, without a password, side by side with Info-ZIP's
// `zip -r` on the same files at the same level (6): the backup's own route (selection, consistent
// copy, libzip) against the tool the archives are read back with. The folder is made once per run,
// untimed: forty files of 5 MB, rows of text and numbers as the tables hold them, one in eight
// files noise that does not compress. Each side writes a fresh archive in every iteration; the
// archive of the backup's side is tested whole with `unzip -t` once, untimed.

#include "backup/compresion_copia.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int kArchivos = 40;
constexpr qint64 kTamano = 5 * 1024 * 1024;

const QTemporaryDir& carpetaDatos()
{
    static QTemporaryDir carpeta;
    static bool hecha = false;
    if (!hecha) {
        QRandomGenerator azar(200);
        QDir().mkpath(carpeta.filePath("db"));
        for (int i = 0; i < kArchivos; ++i) {
            QByteArray bytes;
            bytes.reserve(kTamano);
            if (i % 8 == 7) {
                bytes.resize(kTamano);
                for (char& c : bytes)
                    c = static_cast<char>(azar.bounded(256));
            } else {
                while (bytes.size() < kTamano)
                    bytes += "recibo " + QByteArray::number(azar.bounded(100000)) + ";alumno "
                             + QByteArray::number(azar.bounded(5000)) + ";cuota " + QByteArray::number(azar.bounded(900)) + ","
                             + QByteArray::number(azar.bounded(100)) + ";ACTIVIDAD " + QByteArray::number(azar.bounded(40)) + "\n";
                bytes.truncate(kTamano);
            }
            QFile f(carpeta.filePath(QStringLiteral("db/tabla%1.db").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        hecha = true;
    }
    return carpeta;
}

void BM_CopiaZip_Divivi(benchmark::State& state)
{
    const QTemporaryDir& datos = carpetaDatos();
    QTemporaryDir salida;
    PeticionCompresion peticion;
    peticion.especificaciones = {datos.filePath("db/*.*")};
    peticion.seleccion.recursivo = true;
    peticion.destino = salida.filePath("copia.zip");
    for (auto _ : state) {
        const ResultadoCompresion r = comprimirCopia(peticion, {});
        if (!r.ok || r.archivos != kArchivos)
            state.SkipWithError(r.error.toStdString().c_str());
    }
    QProcess prueba;
    prueba.start("unzip", {"-t", "-qq", peticion.destino});
    if (!prueba.waitForFinished(-1) || prueba.exitCode() != 0)
        state.SkipWithError("unzip -t rechaza el archivo");
    state.SetBytesProcessed(state.iterations() * kArchivos * kTamano);
}

void BM_CopiaZip_InfoZip(benchmark::State& state)
{
    const QTemporaryDir& datos = carpetaDatos();
    QTemporaryDir salida;
    const QString destino = salida.filePath("copia.zip");
    for (auto _ : state) {
        QFile::remove(destino);
        QProcess zip;
        zip.setWorkingDirectory(datos.filePath("db"));
        zip.start("zip", {"-q", "-r", "-6", destino, "."});
        if (!zip.waitForFinished(-1) || zip.exitCode() != 0)
            state.SkipWithError("zip -r ha fallado");
    }
    state.SetBytesProcessed(state.iterations() * kArchivos * kTamano);
}

} // namespace

BENCHMARK(BM_CopiaZip_Divivi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CopiaZip_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
