/*
 * Serves templates by name: creating and editing open a modal `DisenadorPlantillas`, while
 * previewing and printing load an `Informe` and run it. Names are turned into files by
 * `ficheroPlantilla`, whose empty answer is taken as no such template. The callbacks set on this
 * object are passed on to the window or applied to the report.
 */
#include "printing/diseno/disenador_de_ventana.h"

#include "printing/diseno/disenador_plantillas.h"
#include "printing/imprime_plantilla.h"
#include "printing/template_file.h"

#include <QFileInfo>

namespace printing::diseno {

void DisenadorDeVentana::nuevo(const QString& nombre, QWidget* padre)
{
    DisenadorPlantillas ventana(padre);
    // A name that is not valid for a template is dropped, and the window opens unnamed.
    ventana.nueva(esNombrePlantilla(nombre) ? nombre.trimmed() : QString());
    // The lambda looks at `alGuardar` at the moment of saving, so the callback in force then is
    // the one called.
    ventana.alGuardar = [this](const QString& guardado) {
        if (alGuardar)
            alGuardar(guardado);
    };
    ventana.ponAyuda(m_ayuda);
    ventana.exec();
}

// A blank name or one without a file opens a new template. False means that no window was shown,
// for an invalid name or a file that doesn't load; true does not mean that anything was saved.
bool DisenadorDeVentana::edita(const QString& nombre, QWidget* padre)
{
    if (nombre.trimmed().isEmpty()) {
        nuevo(QString(), padre);
        return true;
    }
    if (!esNombrePlantilla(nombre))
        return false;
    const QString fichero = ficheroPlantilla(nombre);
    if (fichero.isEmpty()) {
        nuevo(nombre, padre);
        return true;
    }
    std::optional<ReportTemplate> plantilla = loadTemplate(fichero);
    if (!plantilla)
        return false;
    DisenadorPlantillas ventana(padre);
    ventana.abre(std::move(*plantilla), QFileInfo(fichero).fileName());
    ventana.alGuardar = [this](const QString& guardado) {
        if (alGuardar)
            alGuardar(guardado);
    };
    ventana.ponAyuda(m_ayuda);
    ventana.exec();
    return true;
}

// `alCargar` runs once the template is in, before the caller previews or prints, so it can still
// prepare the report.
bool DisenadorDeVentana::carga(const QString& nombre, Informe& informe)
{
    const QString fichero = ficheroPlantilla(nombre);
    if (fichero.isEmpty() || !informe.carga(fichero))
        return false;
    if (alCargar)
        alCargar(informe);
    return true;
}

void DisenadorDeVentana::vistaPrevia(const QString& nombre)
{
    Informe informe;
    if (carga(nombre, informe))
        informe.vistaPrevia();
}

void DisenadorDeVentana::imprime(const QString& nombre)
{
    Informe informe;
    if (!carga(nombre, informe))
        return;
    // Only printing gets this callback; the preview goes without it.
    informe.antesDeImprimir = antesDeImprimir;
    informe.imprime();
}

} // namespace printing::diseno

void registraDisenadorInformes(std::function<void()> ayuda)
{
    // The registry takes ownership of the designer.
    printing::disenador::registra(std::make_unique<printing::diseno::DisenadorDeVentana>(std::move(ayuda)));
}
