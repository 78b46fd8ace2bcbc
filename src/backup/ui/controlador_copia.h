#pragma once

#include "backup/entrada_zip.h"
#include "backup/envio_smtp.h"
#include "backup/formulario_compresion.h"
#include "backup/medio_extraible.h"
#include "backup/subida_ftp.h"
#include "backup/ui/dlgbackup.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <optional>

class QThread;

// "Empezar" of the backup page: reads the chosen medium's page, runs its route on a worker thread
// and shows the route's log lines, gauges, messages and questions in the window, on the window's
// thread. "Parar" stops the work at its next step.
class ControladorCopia : public QObject {
    Q_OBJECT
public:
    ControladorCopia(Tdlgbackup &ventana, MedioExtraible medio);
    ~ControladorCopia() override;

    void copiarClick(Tdlgbackup::Medio medio);
    bool enCurso() const;
    // Waits for the route under way, keeping the window's events flowing (its questions need them).
    void espera();

    // The zip options dialog of the file-selection route, replaceable by tests: the archive's path
    // chosen (nothing when its file dialog was cancelled) and the dialog's choices when it ended
    // with OK (nothing when the dialog itself was cancelled).
    struct Seleccion {
        QString archivo;
        std::optional<FormularioCompresion> formulario;
    };
    std::function<std::optional<Seleccion>(Tdlgbackup::Medio medio, const QString &origen)> RunCompressDialog;

signals:
    void terminado(bool ok);

private:
    std::optional<Seleccion> dialogoCompresion(Tdlgbackup::Medio medio, const QString &origen);
    AvisosRuta avisos();
    void lanza(std::function<bool(const AvisosRuta &)> ruta, bool limpiarAlFinal);
    TrabajoCopia trabajo(Tdlgbackup::Medio medio) const;

    Tdlgbackup &m_ventana;
    MedioExtraible m_medio;
    EnvioSmtp m_envio;
    SubidaFtp m_subida;
    std::atomic_bool m_cancelar{false};
    bool m_enCurso = false;
    // The set the floppy route wrote, listed on its page once the work ends.
    QList<EntradaZip> m_listadoDisquete;
    QThread *m_hilo = nullptr;
};
