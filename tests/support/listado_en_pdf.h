#pragma once

// A predefined listing printed from its range dialog over the whole range, in the order asked,
// written into a PDF file instead of previewed or printed and read back with poppler's tools.

#include "../printing/pdf_reader.h"
#include "engine/table.h"
#include "printing/formularios_listado.h"
#include "printing/informe.h"
#include "reports/ui/dlgreport.h"
#include "support/ventanas_fixture.h"

#include <QComboBox>
#include <QFile>

struct ListadoEnPdf {
    PdfText texto;
    QStringList camposDesconocidos; // fields the form names that its rows do not have
    bool imprimible = false;        // "Imprimir" was enabled
};

inline ListadoEnPdf imprimeListadoEnPdf(const QString& accion, bool numerico, const QString& pdf)
{
    QFile::remove(pdf);
    ListadoEnPdf resultado;
    Tdlgreport d(accionListado(accion).rango);
    resultado.imprimible = d.imprimir->isEnabled();
    if (numerico) {
        d.indice->setCurrentIndex(1);
        d.indiceClick();
    }
    d.imprimeInforme = [&](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
        const bool hecho = printing::exportaInformePdf(informe, peticion, pdf);
        resultado.camposDesconocidos = informe.camposDesconocidos();
        return hecho;
    };
    d.imprimirClick();
    if (QFile::exists(pdf))
        resultado.texto = readPdfText(pdf);
    return resultado;
}

// A course whose company is "ACADEMIA SOL"; the listing forms the test registers are forgotten at
// the end.
class ListadosFixture : public VentanasFixture {
protected:
    void SetUp() override {
        VentanasFixture::SetUp();
        engine::Table& params = dm1()->dataset("params");
        params.edit();
        params.field("NOMBRE").setValue("ACADEMIA SOL");
        params.post();
    }
    void TearDown() override {
        printing::formulariosListado::olvidaTodos();
        VentanasFixture::TearDown();
    }
};
