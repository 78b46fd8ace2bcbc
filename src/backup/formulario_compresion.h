#pragma once

#include "backup/zip_options.h"

#include <optional>

// What the zip options dialog shows and allows, without its widgets: the dialog binds each control
// to a member and calls the member functions from its handlers.
class FormularioCompresion {
public:
    // LoadCompressOptions.
    explicit FormularioCompresion(const ZipOptions &opciones);

    // On activation the dialog always starts with no multi-volume mode.
    void activa();

    // Files chosen in the file chooser: each one not yet listed is added.
    void anadeElegidos(const QStringList &ficheros);
    // A name or mask typed by hand is added as typed (duplicates too); nothing when empty.
    void anadeComodin(const QString &texto);
    void borraLista() { ficheros.clear(); }
    void eliminaFichero(qsizetype indice);

    void subeNivel();
    void bajaNivel();

    void cambiaMultiModo(ZipOptions::MultiModo nuevo);
    void cambiaGuardaRutas(bool marcado);

    bool rutasRelativasHabilitada() const { return !raiz.isEmpty() && guardaRutas; }
    bool guardaVolumenesHabilitado() const { return guardaRutas; }

    // The message that keeps the dialog open on OK, or nothing.
    std::optional<QString> compruebaAceptar() const;

    // StoreCompressOptions: the choices into the options. A block size that is not a number gives
    // its message and leaves the options untouched.
    std::optional<QString> guardaEn(ZipOptions &opciones) const;

    // The dialog's state, bound to its controls.
    QString archivo;
    QStringList ficheros;
    QString raiz;
    bool rutasRelativas = false;
    bool recursivo = false;
    bool guardaRutas = true;
    bool guardaVolumenes = false;
    int nivel = 6;
    bool moverArchivos = false;
    QString clave;
    ZipOptions::Accion accion = ZipOptions::Accion::Update;
    ZipOptions::MultiModo multiModo = ZipOptions::MultiModo::Ninguno;
    QString textoPrimerBloque;
    QString textoBloque;
    QString etiquetaPrimerBloque = QStringLiteral("Tamaño primer bloque");
    bool primerBloqueHabilitado = false;
    bool bloqueHabilitado = false;
    bool etiquetasDisco = false;
    bool etiquetasHabilitado = false;
    bool zipInfoPrimerDisco = true;
    bool nombres83 = false;

private:
    QString m_primerBloqueAlAbrir;
};
