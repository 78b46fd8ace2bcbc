#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A bank file put in its folder in two steps, so the caller can finish its own work in between:
// write() puts the whole file, on disk, under a temporary name that reserves its final name;
// publish() gives it that name. The final name is the one asked for, or, while that is taken, its
// stem + "_2", "_3"... + its extension ("CSB19.TXT", "CSB19_2.TXT"): an existing file is never
// overwritten. The temporary name is the final name's stem + "." + a mark + ".tmp"; the mark (the
// course, for the SEPA files) tells whose a file a crash left behind is. A failure at either step,
// or an object destroyed before publish(), leaves no file behind, unless conserva() was called.
class PublicadorFichero {
public:
    // `nombre` is a bare file name; `marca` letters and digits.
    PublicadorFichero(QString carpeta, QString nombre, QString marca);
    ~PublicadorFichero();
    PublicadorFichero(const PublicadorFichero &) = delete;
    PublicadorFichero &operator=(const PublicadorFichero &) = delete;

    // Writes the bytes under a temporary name (replacing an earlier unpublished one); false with
    // error().
    bool write(const QByteArray &bytes);
    // Whether the temporary file is still there with the size write() gave it.
    bool intacto() const;
    // Moves the written file to its final name when intacto(); false with error(), and the
    // temporary file removed.
    bool publish();
    // The temporary file stays when this object goes or publish() fails.
    void conserva() { m_conservar = true; }
    // Removes the temporary file, conserved or not.
    void descarta();

    QString error() const { return m_error; }
    QString rutaPublicada() const { return m_rutaPublicada; }
    QString rutaTemporal() const { return m_rutaTemporal; }
    // The final name (without folder), the size and the SHA-256 (hexadecimal) of what write() wrote.
    QString nombreFinal() const { return m_nombreFinal; }
    qint64 tamano() const { return m_tamano; }
    QString huella() const { return m_huella; }

    // The temporary files in the folder whose final names match `patron` ("pumbrel_2014_*", no
    // extension) with the mark.
    static QStringList temporales(const QString &carpeta, const QString &patron, const QString &marca);
    // The final name (without folder) that a temporary file reserves, given the final name's
    // extension (".c19").
    static QString nombreFinalDe(const QString &rutaTemporal, const QString &extension);
    static QString huellaDe(const QByteArray &bytes);
    // Gives a temporary file its final name when it still holds the bytes of that size and hash;
    // the final path, or empty with `error` set (the file is then left as it is).
    static QString publicaTemporal(const QString &rutaTemporal, const QString &extension, qint64 tamano,
                                   const QString &huella, QString *error);

private:
    static QString renombra(const QString &rutaTemporal, const QString &extension, QString *error);
    bool falla(const QString &error);
    bool reserva();

    QString m_carpeta;
    QString m_raiz;      // the name asked for without its extension
    QString m_extension; // with its dot, or empty
    QString m_marca;
    qint64 m_tamano = 0;
    QString m_huella;
    QString m_nombreFinal;
    QString m_rutaTemporal;
    QString m_rutaPublicada;
    QString m_error;
    bool m_conservar = false;
};
