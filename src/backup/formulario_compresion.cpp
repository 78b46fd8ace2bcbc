/*
 * Holds the choices of the zip options dialog between reading a ZipOptions and writing one back.
 * The constructor copies the options in, activa turns the multi-volume mode off, the functions
 * below change the state, and guardaEn turns the number texts into values and stores everything.
 * textoPrimerBloque serves two modes, as the size of the first block or as the space to keep free
 * on the first disk. activa has to run before Bloques is chosen, because it saves the text that
 * mode restores.
 */
#include "backup/formulario_compresion.h"

namespace {

// Spaces around the number are allowed and so is a minus sign. Empty text, other characters or a
// number too big for 64 bits give nothing.
std::optional<qint64> entero(const QString &texto) {
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional(valor) : std::nullopt;
}

QString noEsEntero(const QString &texto) { return QStringLiteral("'%1' no es un valor entero válido").arg(texto); }

} // namespace

// The options' own file list is not copied, so ficheros starts empty.
FormularioCompresion::FormularioCompresion(const ZipOptions &o)
    : archivo(o.archivo), raiz(o.raiz), rutasRelativas(o.rutasRelativas), recursivo(o.recursivo), guardaRutas(o.guardaRutas),
      guardaVolumenes(o.guardaRutas && o.guardaVolumenes), nivel(o.nivel), moverArchivos(o.moverArchivos), clave(o.clave),
      accion(o.accion), multiModo(o.multiModo),
      textoPrimerBloque(QString::number(o.multiModo == ZipOptions::MultiModo::Bloques ? o.primerBloque : o.libresPrimerDisco)),
      textoBloque(QString::number(o.tamanoBloque)), etiquetasDisco(o.etiquetasDisco), zipInfoPrimerDisco(o.zipInfoPrimerDisco),
      nombres83(o.nombres83) {}

void FormularioCompresion::activa() {
    // Ninguno leaves textoPrimerBloque alone, so the next line saves the text as it stood before
    // this call.
    cambiaMultiModo(ZipOptions::MultiModo::Ninguno);
    m_primerBloqueAlAbrir = textoPrimerBloque;
}

void FormularioCompresion::anadeElegidos(const QStringList &elegidos) {
    // The growing list is searched each time, so a name repeated within elegidos is added once.
    for (const QString &fichero : elegidos)
        if (!ficheros.contains(fichero))
            ficheros.append(fichero);
}

void FormularioCompresion::anadeComodin(const QString &texto) {
    if (!texto.isEmpty())
        ficheros.append(texto);
}

void FormularioCompresion::eliminaFichero(qsizetype indice) {
    if (indice >= 0 && indice < ficheros.size())
        ficheros.removeAt(indice);
}

void FormularioCompresion::subeNivel() { nivel = std::min(nivel + 1, ZipOptions::nivelMaximo); }
void FormularioCompresion::bajaNivel() { nivel = std::max(nivel - 1, ZipOptions::nivelMinimo); }

void FormularioCompresion::cambiaMultiModo(ZipOptions::MultiModo nuevo) {
    multiModo = nuevo;
    switch (nuevo) {
    case ZipOptions::MultiModo::Ninguno:
        bloqueHabilitado = primerBloqueHabilitado = etiquetasHabilitado = false;
        break;
    case ZipOptions::MultiModo::Span:
        bloqueHabilitado = false;
        primerBloqueHabilitado = true;
        textoPrimerBloque = QStringLiteral("0");
        etiquetaPrimerBloque = QStringLiteral("Ahorar espacio en el primer disquete");
        etiquetasHabilitado = true;
        break;
    case ZipOptions::MultiModo::Bloques:
        bloqueHabilitado = primerBloqueHabilitado = true;
        // Span has put "0" here, so the text saved by activa is brought back; a size typed since
        // then is lost.
        textoPrimerBloque = m_primerBloqueAlAbrir;
        etiquetaPrimerBloque = QStringLiteral("Tamaño del primer bloque");
        etiquetasHabilitado = false;
        break;
    }
}

void FormularioCompresion::cambiaGuardaRutas(bool marcado) {
    guardaRutas = marcado;
    // Marking the paths again does not bring this choice back.
    if (!marcado)
        guardaVolumenes = false;
}

std::optional<QString> FormularioCompresion::compruebaAceptar() const {
    if (ficheros.isEmpty())
        return QStringLiteral("No hay archivos seleccionados");
    return std::nullopt;
}

std::optional<QString> FormularioCompresion::guardaEn(ZipOptions &o) const {
    // The work is done on a copy, so an early return leaves o as it was.
    ZipOptions nuevas = o;
    // The number texts are read only in a multi-volume mode, so a bad number cannot block OK in
    // the others.
    if (multiModo != ZipOptions::MultiModo::Ninguno) {
        const auto primero = entero(textoPrimerBloque);
        if (!primero)
            return noEsEntero(textoPrimerBloque);
        if (multiModo == ZipOptions::MultiModo::Bloques) {
            const auto resto = entero(textoBloque);
            if (!resto)
                return noEsEntero(textoBloque);
            nuevas.primerBloque = *primero;
            nuevas.tamanoBloque = *resto;
        } else {
            nuevas.libresPrimerDisco = *primero;
        }
        nuevas.zipInfoPrimerDisco = zipInfoPrimerDisco;
    }
    nuevas.ficheros = ficheros;
    nuevas.archivo = archivo;
    nuevas.raiz = raiz;
    nuevas.recursivo = recursivo;
    nuevas.guardaRutas = guardaRutas;
    // A choice whose control is disabled is stored as false, whatever the member holds.
    nuevas.guardaVolumenes = guardaVolumenesHabilitado() && guardaVolumenes;
    nuevas.rutasRelativas = rutasRelativasHabilitada() && rutasRelativas;
    nuevas.nivel = nivel;
    nuevas.moverArchivos = moverArchivos;
    nuevas.clave = clave;
    nuevas.multiModo = multiModo;
    nuevas.accion = accion;
    nuevas.etiquetasDisco = etiquetasDisco;
    nuevas.nombres83 = nombres83;
    o = nuevas;
    return std::nullopt;
}
