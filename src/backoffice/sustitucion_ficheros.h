#pragma once

#include <QString>

#include <vector>

// Files put in place of others so that the caller can still go back until it confirms: each file
// the new one replaces is first kept aside under a name of its own (a hard link, or a copy where
// the folder allows none), then the new file takes the name in one step, so the name never goes
// missing. deshaz() puts back what was there (and removes the files that replaced nothing);
// confirma() drops what was kept. An object that goes away unconfirmed undoes.
class SustitucionFicheros {
public:
    SustitucionFicheros() = default;
    ~SustitucionFicheros();
    SustitucionFicheros(const SustitucionFicheros&) = delete;
    SustitucionFicheros& operator=(const SustitucionFicheros&) = delete;

    // `nuevo` takes the name `destino`, in the same folder; false with error(), and then nothing of
    // this step is left behind (the steps before stay until deshaz or confirma).
    bool sustituye(const QString& nuevo, const QString& destino);
    void deshaz();
    void confirma();

    QString error() const { return m_error; }

private:
    struct Paso {
        QString destino;
        QString guardado; // what was there, kept aside; empty when there was nothing
    };
    std::vector<Paso> m_pasos;
    QString m_error;
};
