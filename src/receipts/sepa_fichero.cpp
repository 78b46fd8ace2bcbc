/*
 * Turns a remittance into SEPA bytes and leaves the disk work to a PublicadorFichero, adding the
 * file naming, the clock and the last error. A write() with valid content creates a new publisher,
 * which publish() then needs; without one the accessors answer empty or zero. The static functions
 * handle temporary files left by earlier runs, with no object needed.
 */
#include "receipts/sepa_fichero.h"

#include "receipts/sepa_registros.h"

namespace {

const QString kRaizNombres = QStringLiteral("pumbrel_2014_");
const QString kExtension = QStringLiteral(".c19");

} // namespace

FicheroSepa1914::FicheroSepa1914(QString carpeta, Reloj reloj, QString curso)
    : m_carpeta(std::move(carpeta)), m_reloj(std::move(reloj)), m_curso(std::move(curso)) {}

FicheroSepa1914::~FicheroSepa1914() = default;

QString FicheroSepa1914::avisoFechaCargo(const RemesaSepa &remesa) const {
    return fechaCargoPideConfirmacion(remesa.fechaCargo, m_reloj().date())
               ? textoAvisoFechaCargo(remesa.fechaCargo)
               : QString();
}

bool FicheroSepa1914::write(const RemesaSepa &remesa) {
    // The earlier file goes before the new content is checked, so after invalid content publish()
    // refuses instead of issuing the previous remittance.
    if (m_publicador)
        m_publicador->descarta();
    m_publicador.reset();
    // Read once, so the content and the name share one instant: 5 March 2024 at 14:07:09 gives
    // "05032024140709".
    const QDateTime momento = m_reloj();
    const ContenidoSepa contenido = contenidoSepa1914(remesa, momento);
    if (!contenido.valido())
        return falla(contenido.error);
    m_publicador.emplace(m_carpeta,
                         kRaizNombres + momento.toString(QStringLiteral("ddMMyyyyhhmmss")) + kExtension, m_curso);
    // Each publisher is new, so the request is passed on again, before writing.
    if (m_conservar)
        m_publicador->conserva();
    if (!m_publicador->write(contenido.bytes))
        return falla(m_publicador->error());
    m_error.clear();
    return true;
}

bool FicheroSepa1914::intacto() const {
    return m_publicador && m_publicador->intacto();
}

bool FicheroSepa1914::publish() {
    if (!m_publicador)
        return falla(QStringLiteral("No hay fichero de remesa escrito"));
    if (!m_publicador->publish())
        return falla(m_publicador->error());
    m_error.clear();
    return true;
}

void FicheroSepa1914::conserva() {
    // The flag covers later calls to write(), and the call below the file already written.
    m_conservar = true;
    if (m_publicador)
        m_publicador->conserva();
}

QString FicheroSepa1914::rutaPublicada() const { return m_publicador ? m_publicador->rutaPublicada() : QString(); }
QString FicheroSepa1914::rutaTemporal() const { return m_publicador ? m_publicador->rutaTemporal() : QString(); }
QString FicheroSepa1914::nombreFinal() const { return m_publicador ? m_publicador->nombreFinal() : QString(); }
qint64 FicheroSepa1914::tamano() const { return m_publicador ? m_publicador->tamano() : 0; }
QString FicheroSepa1914::huella() const { return m_publicador ? m_publicador->huella() : QString(); }

QStringList FicheroSepa1914::temporales(const QString &carpeta, const QString &curso) {
    // The pattern matches the names of every course; the course argument narrows them.
    return PublicadorFichero::temporales(carpeta, kRaizNombres + u'*', curso);
}

QString FicheroSepa1914::nombreFinalDe(const QString &rutaTemporal) {
    return PublicadorFichero::nombreFinalDe(rutaTemporal, kExtension);
}

QString FicheroSepa1914::publicaTemporal(const QString &rutaTemporal, qint64 tamano, const QString &huella,
                                         QString *error) {
    return PublicadorFichero::publicaTemporal(rutaTemporal, kExtension, tamano, huella, error);
}

bool FicheroSepa1914::falla(const QString &error) {
    m_error = error;
    return false;
}
