#pragma once

#include "receipts/publicador_fichero.h"
#include "receipts/sepa_remesa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The remittance file on disk, in the two steps of PublicadorFichero: write() puts the whole file
// under a temporary name in the target folder, which reserves its final name "pumbrel_2014_" +
// ddMMyyyyhhmmss + ".c19" ("_2", "_3"... added while that name is taken); publish() gives it that
// name. The temporary files are marked with the course, so that a file a crash left behind can be
// told by course and settled later.
class FicheroSepa1914 {
public:
    using Reloj = std::function<QDateTime()>;

    // `curso` names the course the files belong to (letters and digits).
    explicit FicheroSepa1914(QString carpeta, Reloj reloj = &QDateTime::currentDateTime,
                             QString curso = QStringLiteral("curso"));
    ~FicheroSepa1914();
    FicheroSepa1914(const FicheroSepa1914 &) = delete;
    FicheroSepa1914 &operator=(const FicheroSepa1914 &) = delete;

    // The question to ask the user before writing a remittance due today or earlier; empty otherwise.
    QString avisoFechaCargo(const RemesaSepa &remesa) const;

    // Writes the file, on disk before it returns, under a temporary name (replacing an earlier
    // unpublished one); false with error().
    bool write(const RemesaSepa &remesa);
    // Whether the temporary file is still there with the size write() gave it.
    bool intacto() const;
    // Moves the written file to its final name when intacto(); false with error(), and the
    // temporary file removed.
    bool publish();
    // The temporary file stays when this object goes or publish() fails: what it holds is recorded
    // elsewhere and is published later.
    void conserva();

    QString error() const { return m_error; }
    QString rutaPublicada() const;
    QString rutaTemporal() const;
    // The final name (without folder), the size and the SHA-256 (hexadecimal) of what write() wrote.
    QString nombreFinal() const;
    qint64 tamano() const;
    QString huella() const;

    // The temporary files of a course in the folder.
    static QStringList temporales(const QString &carpeta, const QString &curso);
    // The final name (without folder) that a temporary file reserves.
    static QString nombreFinalDe(const QString &rutaTemporal);
    // Gives a temporary file its final name when it still holds the bytes of that size and hash;
    // the final path, or empty with `error` set (the file is then left as it is).
    static QString publicaTemporal(const QString &rutaTemporal, qint64 tamano, const QString &huella, QString *error);

private:
    bool falla(const QString &error);

    QString m_carpeta;
    Reloj m_reloj;
    QString m_curso;
    std::optional<PublicadorFichero> m_publicador; // of the last write()
    QString m_error;
    bool m_conservar = false;
};
