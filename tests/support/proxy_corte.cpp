/*
 * Relays TCP bytes between local clients and a server on one thread, which polls a wake-up pipe,
 * the listening socket and both ends of each connection. The constructor opens the sockets before
 * starting that thread; the destructor writes to the pipe and joins it. Arming leaves a request
 * under the mutex, and the next client read that contains COMMIT takes it, disarms the relay and
 * closes that pair only.
 */
#include "support/proxy_corte.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// send may take fewer bytes than asked, so the rest is sent until none remains. MSG_NOSIGNAL turns
// a closed peer into an error return instead of a SIGPIPE that would end the process.
bool enviaTodo(int destino, const char* datos, ssize_t tamano)
{
    while (tamano > 0) {
        const ssize_t enviados = ::send(destino, datos, static_cast<size_t>(tamano), MSG_NOSIGNAL);
        if (enviados <= 0)
            return false;
        datos += enviados;
        tamano -= enviados;
    }
    return true;
}

// Tries each resolved address in turn, IPv4 or IPv6, and returns the first socket that connects,
// or -1 when none does.
int conectaServidor(const QString& host, int puerto)
{
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* direcciones = nullptr;
    if (::getaddrinfo(host.toLatin1().constData(), QByteArray::number(puerto).constData(), &pista, &direcciones) != 0)
        return -1;
    int conexion = -1;
    for (addrinfo* d = direcciones; d && conexion < 0; d = d->ai_next) {
        conexion = ::socket(d->ai_family, d->ai_socktype, d->ai_protocol);
        if (conexion >= 0 && ::connect(conexion, d->ai_addr, d->ai_addrlen) != 0) {
            ::close(conexion);
            conexion = -1;
        }
    }
    ::freeaddrinfo(direcciones);
    return conexion;
}

// Waits for the server's answer and drops it.
void descartaRespuesta(int servidor)
{
    pollfd espera{servidor, POLLIN, 0};
    char resto[4096];
    if (::poll(&espera, 1, 10000) > 0)
        (void)::recv(servidor, resto, sizeof resto, 0);
}

struct Pareja {
    int cliente;
    int servidor;
};

} // namespace

ProxyCorte::ProxyCorte(const QString& host, int puertoServidor) : m_host(host), m_puertoServidor(puertoServidor)
{
    // The bind address keeps port 0, so the system picks a free port and getsockname reads back
    // which one.
    m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    if (m_escucha < 0 || ::bind(m_escucha, reinterpret_cast<sockaddr*>(&direccion), largo) != 0 ||
        ::listen(m_escucha, 16) != 0 || ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0 ||
        ::pipe(m_despertar) != 0)
        throw std::runtime_error("no se puede abrir el relevo TCP");
    m_puerto = ntohs(direccion.sin_port);
    // Started last, since sirve uses the sockets and the pipe set up above.
    m_hilo = std::thread([this] { sirve(); });
}

ProxyCorte::~ProxyCorte()
{
    (void)::write(m_despertar[1], "x", 1);
    // Joined before the descriptors close, because the thread polls them until it sees the byte.
    m_hilo.join();
    ::close(m_escucha);
    ::close(m_despertar[0]);
    ::close(m_despertar[1]);
}

void ProxyCorte::arma(Corte corte, std::function<void()> alCortar)
{
    std::lock_guard<std::mutex> cerrojo(m_mutex);
    m_armado = true;
    m_corte = corte;
    m_alCortar = std::move(alCortar);
}

void ProxyCorte::sirve()
{
    std::vector<Pareja> parejas;
    const auto cierra = [&parejas](size_t i) {
        ::close(parejas[i].cliente);
        ::close(parejas[i].servidor);
        parejas.erase(parejas.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        // Rebuilt on each turn: pair i has its client at 2 + 2i and its server at 3 + 2i, so pair
        // 1 is at 4 and 5.
        std::vector<pollfd> esperas{{m_despertar[0], POLLIN, 0}, {m_escucha, POLLIN, 0}};
        for (const Pareja& p : parejas) {
            esperas.push_back({p.cliente, POLLIN, 0});
            esperas.push_back({p.servidor, POLLIN, 0});
        }
        if (::poll(esperas.data(), esperas.size(), -1) < 0)
            continue;
        if (esperas[0].revents)
            break;
        if (esperas[1].revents & POLLIN) {
            const int cliente = ::accept(m_escucha, nullptr, nullptr);
            const int servidor = conectaServidor(m_host, m_puertoServidor);
            if (cliente >= 0 && servidor >= 0)
                parejas.push_back({cliente, servidor});
            else {
                ::close(cliente);
                ::close(servidor);
            }
            // A new pair has no entry in esperas yet, so poll runs again before any pair is read;
            // data already waiting is reported again.
            continue;
        }
        // Goes backwards so that erasing pair i leaves the lower indexes matching their entries in
        // esperas.
        for (size_t i = parejas.size(); i-- > 0;) {
            const pollfd& delCliente = esperas[2 + 2 * i];
            const pollfd& delServidor = esperas[3 + 2 * i];
            char datos[65536];
            if (delServidor.revents) {
                const ssize_t leidos = ::recv(parejas[i].servidor, datos, sizeof datos, 0);
                if (leidos <= 0 || !enviaTodo(parejas[i].cliente, datos, leidos)) {
                    cierra(i);
                    continue;
                }
            }
            if (!delCliente.revents)
                continue;
            const ssize_t leidos = ::recv(parejas[i].cliente, datos, sizeof datos, 0);
            if (leidos <= 0) {
                cierra(i);
                continue;
            }
            std::function<void()> alCortar;
            bool cortar = false;
            Corte corte = Corte::TrasElServidor;
            {
                // The callback is moved out under the lock but runs after its release, so it can
                // call arma without a deadlock.
                std::lock_guard<std::mutex> cerrojo(m_mutex);
                if (m_armado && QByteArray::fromRawData(datos, leidos).contains("COMMIT")) {
                    cortar = true;
                    corte = m_corte;
                    alCortar = std::move(m_alCortar);
                    m_armado = false;
                }
            }
            if (!cortar) {
                if (!enviaTodo(parejas[i].servidor, datos, leidos))
                    cierra(i);
                continue;
            }
            if (corte == Corte::TrasElServidor && enviaTodo(parejas[i].servidor, datos, leidos))
                descartaRespuesta(parejas[i].servidor);
            if (alCortar)
                alCortar();
            // Set before the sockets close, so a client that notices this cut already finds
            // cortado() true.
            m_cortado = true;
            cierra(i);
        }
    }
    for (size_t i = parejas.size(); i-- > 0;)
        cierra(i);
}
