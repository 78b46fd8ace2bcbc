#pragma once

#include "backup/extraccion_zip.h"
#include "backup/ui/dlgbackup.h"

#include <QObject>

#include <atomic>
#include <functional>

class ListaZip;
class PaginaRestaurarDisco;
class PaginaRestaurarOtroMedio;
class QThread;
class TExtractDlg;

// The restore page: the archive choice of its floppy and other-medium sub-pages, `OpenArchive`,
// and "Empezar", which extracts through the extract dialog on a worker thread (an all-or-nothing
// restore) and shows its progress in the window. "Parar" stops it at its next step.
class ControladorRestauracion : public QObject {
    Q_OBJECT
public:
    // carpetaMedio: the removable medium folder that stands for the floppy drive.
    ControladorRestauracion(Tdlgbackup &ventana, const QString &carpetaMedio);
    ~ControladorRestauracion() override;

    // Reads the archive named in the window's zip settings and lists it on the current page. A set
    // whose last volume is missing asks for it until it is there or the user says No.
    bool OpenArchive();
    void brestaurarClick(Tdlgbackup::MedioRestaurar medio);

    // Until the restore's last step on the window's thread is done, not only its thread.
    bool enCurso() const;
    // Waits for the restore under way, keeping the window's events flowing.
    void espera();

    // The extract settings kept for the whole run ("Siempre" at start).
    OpcionesExtraccion &opcionesExtraccion() { return m_opciones; }
    // Shows the extract dialog, replaceable by tests; false when it was cancelled.
    std::function<bool(TExtractDlg &dialogo)> muestraDialogo;

    PaginaRestaurarDisco *paginaDisco() const { return m_paginaDisco; }
    PaginaRestaurarOtroMedio *paginaOtroMedio() const { return m_paginaOtroMedio; }

    static QString textoUltimoDisco();

signals:
    // The restore ended with this many files extracted.
    void terminado(int archivos);

private:
    void abre(const QString &archivo);
    ListaZip *lista(Tdlgbackup::MedioRestaurar medio) const;
    QString destino(Tdlgbackup::MedioRestaurar medio) const;
    QString contrasena(Tdlgbackup::MedioRestaurar medio) const;
    // Every selected row of the page's archive list marks the entry of the same place.
    QList<int> MarkSelectedEntries(const ListaZip &lista) const;
    void hzipStartUnZipInfo(int archivos, qint64 bytes, const QString &destino);
    void hzipStartUnZip(const QString &ruta, const QString &metodo);
    void lanza(const OpcionesExtraccion &opciones);
    // The end of every restore: gauges, label, beep and the count text.
    void termina(int archivos, bool hayEntradas, const QStringList &lineas = {});

    Tdlgbackup &m_ventana;
    QString m_carpetaMedio;
    OpcionesExtraccion m_opciones;
    PaginaRestaurarDisco *m_paginaDisco = nullptr;
    PaginaRestaurarOtroMedio *m_paginaOtroMedio = nullptr;
    std::atomic_bool m_cancelar{false};
    QThread *m_hilo = nullptr;
    bool m_enCurso = false; // until the restore's last step on the window's thread is done
};
