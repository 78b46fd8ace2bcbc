#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <stdexcept>

// A word-processor document's zip package held in memory: its entries in their order, read and
// written with libzip.
struct EntradaPaquete {
    QString nombre; // "word/document.xml"; a folder ends in "/"
    QByteArray datos;
    bool sinComprimir = false; // stored as it is (an OpenDocument's "mimetype")
};

class ErrorZip : public std::runtime_error {
public:
    explicit ErrorZip(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

class PaqueteZip {
public:
    // Throws ErrorZip when the file is not a zip archive that can be read whole.
    static PaqueteZip lee(const QString& fichero);
    // Writes every entry to a new file (replacing it); throws ErrorZip, and leaves no file then.
    void escribe(const QString& fichero) const;

    bool contiene(const QString& nombre) const { return buscaEntrada(nombre) != nullptr; }
    // The entry's bytes; throws ErrorZip when the package lacks it.
    const QByteArray& datos(const QString& nombre) const;
    // Replaces an entry's bytes, or adds the entry at the end.
    void pon(const QString& nombre, const QByteArray& datos);
    const QVector<EntradaPaquete>& entradas() const { return m_entradas; }

private:
    const EntradaPaquete* buscaEntrada(const QString& nombre) const;

    QVector<EntradaPaquete> m_entradas;
};
