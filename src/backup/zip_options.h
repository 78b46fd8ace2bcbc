#pragma once

#include <QString>
#include <QStringList>

// The archive settings the backup window keeps for the whole run: the standard routes and the zip
// options dialog start from them, and the dialog stores its choices back.
struct ZipOptions {
    enum class MultiModo { Ninguno, Span, Bloques }; // "mmNone", "mmSpan", "mmBlocks"
    enum class Accion { Update, Replace, Freshen };  // "zaUpdate", "zaReplace", "zaFreshen"

    QString archivo;
    QStringList ficheros; // names and masks, as typed or chosen
    QString raiz;         // folder that masks without a path are taken from
    bool rutasRelativas = false;
    bool recursivo = false;
    bool guardaRutas = true;
    bool guardaVolumenes = false;
    int nivel = 6; // 0 stores, 9 compresses most
    bool moverArchivos = false;
    QString clave;
    Accion accion = Accion::Update;
    MultiModo multiModo = MultiModo::Span;
    qint64 libresPrimerDisco = 25000; // spanning: bytes kept free on the first medium
    qint64 primerBloque = 0;          // blocks: size of the first block
    qint64 tamanoBloque = 0;          // blocks: size of every other block
    bool etiquetasDisco = false;
    bool zipInfoPrimerDisco = true;
    bool nombres83 = false;

    static constexpr int nivelMinimo = 0;
    static constexpr int nivelMaximo = 9;

    static const QStringList &nombresMultiModo();
    static const QStringList &nombresAccion();
};
