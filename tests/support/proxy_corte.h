#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A TCP relay on loopback between the program and its PostgreSQL server, for the tests of a
// connection lost at the commit: every connection made to puerto() is passed through to the server
// until the relay is armed; then, when the client's COMMIT passes, the connection is cut, either
// before the COMMIT reaches the server or right after the server has answered it (the answer is
// kept from the client). Once cut, the relay passes everything through again.
class ProxyCorte {
public:
    enum class Corte { AntesDelServidor, TrasElServidor };

    ProxyCorte(const QString& host, int puertoServidor);
    ~ProxyCorte();
    ProxyCorte(const ProxyCorte&) = delete;
    ProxyCorte& operator=(const ProxyCorte&) = delete;

    int puerto() const { return m_puerto; }
    // The next COMMIT is cut so; `alCortar` runs (on the relay's thread) just before the cut.
    void arma(Corte corte, std::function<void()> alCortar = {});
    bool cortado() const { return m_cortado; }

private:
    void sirve();

    int m_escucha = -1;
    int m_puerto = 0;
    QString m_host;
    int m_puertoServidor = 0;
    int m_despertar[2] = {-1, -1};
    std::mutex m_mutex;
    bool m_armado = false;
    Corte m_corte = Corte::TrasElServidor;
    std::function<void()> m_alCortar;
    std::atomic<bool> m_cortado{false};
    std::thread m_hilo;
};
