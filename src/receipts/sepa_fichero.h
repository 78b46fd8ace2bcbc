#pragma once

#include "receipts/sepa_remesa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The remittance file on disk, in two steps so the caller can finish its own work in between: write()
// puts the whole file under a temporary name in the target folder, which reserves its final name
// "pumbrel_2014_" + ddMMyyyyhhmmss + ".c19" ("_2", "_3"... added while that name is taken, as an
// existing file is never overwritten); publish() gives it that name. The temporary name is the final
// name's stem + "." + the course + ".tmp", so that a file a crash left behind can be told by course
// and settled later. A failure at either step, or an object destroyed before publish(), leaves no
// file behind, unless conserva() was called.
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
    void conserva() { m_conservar = true; }

    QString error() const { return m_error; }
    QString rutaPublicada() const { return m_rutaPublicada; }
    QString rutaTemporal() const { return m_rutaTemporal; }
    // The final name (without folder), the size and the SHA-256 (hexadecimal) of what write() wrote.
    QString nombreFinal() const { return m_nombreFinal; }
    qint64 tamano() const { return m_tamano; }
    QString huella() const { return m_huella; }

    // The temporary files of a course in the folder.
    static QStringList temporales(const QString &carpeta, const QString &curso);
    // The final name (without folder) that a temporary file reserves.
    static QString nombreFinalDe(const QString &rutaTemporal);
    static QString huellaDe(const QByteArray &bytes);
    // Gives a temporary file its final name when it still holds the bytes of that size and hash;
    // the final path, or empty with `error` set (the file is then left as it is).
    static QString publicaTemporal(const QString &rutaTemporal, qint64 tamano, const QString &huella, QString *error);

private:
    static QString renombra(const QString &rutaTemporal, QString *error);
    bool falla(const QString &error);
    void descartaTemporal();
    bool reserva();

    QString m_carpeta;
    Reloj m_reloj;
    QString m_curso;
    QDateTime m_momento;
    qint64 m_tamano = 0;
    QString m_huella;
    QString m_nombreFinal;
    QString m_rutaTemporal;
    QString m_rutaPublicada;
    QString m_error;
    bool m_conservar = false;
};
