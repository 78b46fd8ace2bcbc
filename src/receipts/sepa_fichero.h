#pragma once

#include "receipts/sepa_remesa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

// The remittance file on disk, in two steps so the caller can finish its own work in between: write()
// puts the whole file under a temporary name in the target folder; publish() gives it its final name
// "pumbrel_2014_" + ddMMyyyyhhmmss + ".c19", with "_2", "_3"... added while that name is taken, as an
// existing file is never overwritten. A failure at either step, or an object destroyed before
// publish(), leaves no file behind.
class FicheroSepa1914 {
public:
    using Reloj = std::function<QDateTime()>;

    explicit FicheroSepa1914(QString carpeta, Reloj reloj = &QDateTime::currentDateTime);
    ~FicheroSepa1914();
    FicheroSepa1914(const FicheroSepa1914 &) = delete;
    FicheroSepa1914 &operator=(const FicheroSepa1914 &) = delete;

    // The question to ask the user before writing a remittance due today or earlier; empty otherwise.
    QString avisoFechaCargo(const RemesaSepa &remesa) const;

    // Writes the file under a temporary name (replacing an earlier unpublished one); false with error().
    bool write(const RemesaSepa &remesa);
    // Moves the written file to its final name; false with error(), and the temporary file removed.
    bool publish();

    QString error() const { return m_error; }
    QString rutaPublicada() const { return m_rutaPublicada; }

private:
    bool falla(const QString &error);
    void descartaTemporal();
    bool temporalIntacto() const;

    QString m_carpeta;
    Reloj m_reloj;
    QDateTime m_momento;
    QByteArray m_contenido;
    QString m_rutaTemporal;
    QString m_rutaPublicada;
    QString m_error;
};
