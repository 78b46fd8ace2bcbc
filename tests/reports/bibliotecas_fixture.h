#pragma once

#include "data/rutas.h"
#include "printing/disenador_informes.h"
#include "printing/template_file.h"
#include "reports/ui/biblioteca_ventana.h"
#include "reports/ui/registro_bibliotecas.h"
#include "support/disenador_falso.h"
#include "support/ventanas_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>

// A course whose "REPORT" folder is inside the test's folder, the template windows registered and
// a fake designer in place of the program's.
class BibliotecasFixture : public VentanasFixture {
protected:
    void SetUp() override
    {
        VentanasFixture::SetUp();
        inicializarrutas(root.path());
        QDir().mkpath(rutas().dirinformes);
        auto falso = std::make_unique<DisenadorFalso>();
        disenador = falso.get();
        printing::disenador::registra(std::move(falso));
        registraBibliotecasInformes();
    }
    void TearDown() override
    {
        VentanasFixture::TearDown();
        printing::disenador::registra(nullptr);
    }

    static QString fichero(const QString& nombre) { return QDir(rutas().dirinformes).filePath(nombre); }

    // A template of our own format with a title.
    static void plantilla(const QString& nombre, const QString& titulo)
    {
        printing::ReportTemplate informe;
        informe.title = titulo;
        ASSERT_TRUE(printing::saveTemplate(informe, fichero(nombre)));
    }

    static void escribe(const QString& nombre, const QByteArray& contenido)
    {
        QFile file(fichero(nombre));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
    }

    static void fechaModificacion(const QString& nombre, const QDateTime& fecha)
    {
        QFile file(fichero(nombre));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(fecha, QFileDevice::FileModificationTime));
    }

    // Opens a window through the registry, as the main window does, and gives it.
    template <typename W>
    W* abre(const QString& clase)
    {
        EXPECT_TRUE(ventanas::abre(clase));
        QApplication::processEvents();
        return abierta<W>();
    }

    DisenadorFalso* disenador = nullptr;
};
