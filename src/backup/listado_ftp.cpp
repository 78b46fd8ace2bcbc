/*
 * Parses a saved FTP listing into rows for files. ParseDir feeds each line to filaListado, which
 * drops short lines and directories and leaves the splitting to ParseDirEntry. A line that does
 * not fit is skipped without failing the whole listing.
 */
#include "backup/listado_ftp.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr int longitudMinima = 20;

// Walks a line field by field; every field is the blanks before it and the non-blanks after.
class Campos {
public:
    explicit Campos(const QString &linea) : m_linea(linea) {}

    // The next field, or nothing when the line ends first.
    std::optional<QString> siguiente() {
        saltaBlancos();
        const qsizetype inicio = m_pos;
        while (m_pos < m_linea.size() && !esBlanco(m_linea.at(m_pos)))
            ++m_pos;
        // After the blanks are skipped, no progress can only mean the end of the line. Further
        // calls then keep returning nothing.
        if (m_pos == inicio)
            return std::nullopt;
        return m_linea.mid(inicio, m_pos - inicio);
    }
    // The rest of the line after the blanks, or nothing when only blanks are left.
    std::optional<QString> resto() {
        saltaBlancos();
        if (m_pos >= m_linea.size())
            return std::nullopt;
        return m_linea.mid(m_pos);
    }

private:
    static bool esBlanco(QChar c) { return c == u' ' || c == u'\t'; }
    void saltaBlancos() {
        while (m_pos < m_linea.size() && esBlanco(m_linea.at(m_pos)))
            ++m_pos;
    }

    // Only a reference: the line must outlive this object.
    const QString &m_linea;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<EntradaListado> ParseDirEntry(const QString &linea) {
    Campos campos(linea);
    for (int i = 0; i < 4; ++i) // permissions, links, owner, group
        if (!campos.siguiente())
            return std::nullopt;
    EntradaListado e;
    // Each call moves the position, so these statements must keep the order of the fields.
    // "-rw-r--r-- 1 ftp ftp 2048 Jan 31 10:00 copia 1.zip" gives size "2048", date "Jan 31 10:00"
    // and name "copia 1.zip".
    const auto tamano = campos.siguiente();
    const auto mes = campos.siguiente();
    const auto dia = campos.siguiente();
    const auto hora = campos.siguiente();
    const auto nombre = campos.resto();
    if (!tamano || !mes || !dia || !hora || !nombre)
        return std::nullopt;
    e.tamano = *tamano;
    e.fecha = *mes + u' ' + *dia + u' ' + *hora;
    e.nombre = *nombre;
    const QChar tipo = linea.at(0).toLower();
    // "lrwxrwxrwx" with the name "actual -> datos" is a directory; with "actual.zip -> datos" it
    // is a file, and the target's text counts in the search for a dot too.
    e.directorio = tipo == u'd' || (tipo == u'l' && !e.nombre.contains(u'.'));
    return e;
}

std::optional<EntradaListado> filaListado(const QString &linea) {
    if (linea.size() < longitudMinima)
        return std::nullopt;
    auto entrada = ParseDirEntry(linea);
    if (!entrada || entrada->directorio)
        return std::nullopt;
    return entrada;
}

std::optional<QList<EntradaListado>> ParseDir(const QString &fichero) {
    QFile listado(fichero);
    if (!listado.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<EntradaListado> filas;
    QTextStream entrada(&listado);
    while (!entrada.atEnd())
        if (const auto fila = filaListado(entrada.readLine()))
            filas.append(*fila);
    // The listing is used up by one reading: it is closed and removed even when no line gave a
    // row.
    listado.close();
    listado.remove();
    return filas;
}
