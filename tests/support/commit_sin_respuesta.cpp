#include "commit_sin_respuesta.h"

#include "engine/database.h"
#include "scoped_environment.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Corte = CommitSinRespuesta::Corte;

// ---- SQLite: the connection's own hooks -----------------------------------------------------

// Armed by the test, disarmed by the hook that fires; static, so that no hook outlives it.
std::atomic<bool> g_fallaAntes{false};
std::atomic<bool> g_fallaTras{false};

// A non-zero answer turns the COMMIT into a ROLLBACK.
int alConfirmar(void*) { return g_fallaAntes.exchange(false) ? 1 : 0; }

// Called once the commit is in the WAL: an error here reaches the COMMIT, which is done all the same.
int trasConfirmar(void*, sqlite3*, const char*, int) { return g_fallaTras.exchange(false) ? SQLITE_IOERR : SQLITE_OK; }

sqlite3* manejador(engine::Database& base)
{
    const QVariant handle = base.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::logic_error("la conexión no es de SQLite");
    return *static_cast<sqlite3* const*>(handle.data());
}

// ---- PostgreSQL: the wire protocol, as far as finding where each message ends --------------

constexpr quint32 kPideSsl = 80877103;
constexpr quint32 kPideGss = 80877104;

quint32 entero(const QByteArray& datos, qsizetype desde)
{
    quint32 n = 0;
    for (qsizetype i = desde; i < desde + 4; ++i)
        n = (n << 8) | static_cast<quint8>(datos[i]);
    return n;
}

// The first whole message of `datos`, taken out of it; nothing while it is incomplete.
std::optional<QByteArray> tomaMensaje(QByteArray& datos, qsizetype largo)
{
    if (largo <= 0 || datos.size() < largo)
        return std::nullopt;
    QByteArray mensaje = datos.left(largo);
    datos.remove(0, largo);
    return mensaje;
}

// One connection's streams, cut into messages. The client starts with messages without a kind
// byte (the SSL or GSS request, each answered by the server with one byte, then the startup).
struct Flujos {
    bool arranque = true;
    int respuestasDeUnByte = 0;

    std::optional<QByteArray> delCliente(QByteArray& datos)
    {
        if (arranque) {
            if (datos.size() < 8)
                return std::nullopt;
            std::optional<QByteArray> mensaje = tomaMensaje(datos, entero(datos, 0));
            if (mensaje) {
                const quint32 codigo = entero(*mensaje, 4);
                if (codigo == kPideSsl || codigo == kPideGss)
                    ++respuestasDeUnByte;
                else
                    arranque = false;
            }
            return mensaje;
        }
        return datos.size() < 5 ? std::nullopt : tomaMensaje(datos, 1 + entero(datos, 1));
    }

    std::optional<QByteArray> delServidor(QByteArray& datos)
    {
        if (respuestasDeUnByte > 0) {
            std::optional<QByteArray> respuesta = tomaMensaje(datos, 1);
            if (respuesta)
                --respuestasDeUnByte;
            return respuesta;
        }
        return datos.size() < 5 ? std::nullopt : tomaMensaje(datos, 1 + entero(datos, 1));
    }
};

bool esCommit(const QByteArray& mensaje)
{
    return mensaje.startsWith('Q') && mensaje.mid(5).trimmed().toUpper().startsWith("COMMIT");
}

// Adds what the socket has to `pendiente`; false when the other end is gone.
bool recibe(int socket, QByteArray& pendiente)
{
    char bloque[16384];
    const ssize_t n = ::recv(socket, bloque, sizeof bloque, 0);
    if (n > 0)
        pendiente.append(bloque, n);
    return n > 0;
}

bool envia(int socket, const QByteArray& datos)
{
    for (qsizetype hecho = 0; hecho < datos.size();) {
        const ssize_t n = ::send(socket, datos.constData() + hecho, size_t(datos.size() - hecho), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

sockaddr_in direccion(const char* ip, int puerto)
{
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_port = htons(static_cast<quint16>(puerto));
    ::inet_pton(AF_INET, ip, &d.sin_addr);
    return d;
}

// Each message goes on at once: held back for an acknowledgement, every query would wait.
void sinEspera(int socket)
{
    const int si = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
}

void cierra(int socket)
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

} // namespace

// Listens at the server's port on a loopback address of this process's own, so that libpq, told
// the address through PGHOSTADDR, keeps the host and port of the test server for its password
// file, and test programs running side by side do not meet.
class CommitSinRespuesta::Intermediario {
public:
    Intermediario()
        : m_servidor(qEnvironmentVariable("PUMBREL_TEST_PG_HOST").toLatin1()),
          m_puerto(qEnvironmentVariableIntValue("PUMBREL_TEST_PG_PORT"))
    {
        const quint32 pid = static_cast<quint32>(::getpid());
        m_direccion = QByteArrayLiteral("127.") + QByteArray::number(1 + (pid >> 16) % 254) + '.' +
                      QByteArray::number((pid >> 8) & 0xff) + '.' + QByteArray::number(pid & 0xff);
        if (::pipe(m_despertar) != 0)
            throw std::runtime_error("pipe");
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        const int si = 1;
        ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
        const sockaddr_in d = direccion(m_direccion.constData(), m_puerto);
        if (::bind(m_escucha, reinterpret_cast<const sockaddr*>(&d), sizeof d) != 0 || ::listen(m_escucha, 16) != 0)
            throw std::runtime_error("el intermediario no puede escuchar en " + m_direccion.toStdString());
        m_desvio.emplace("PGHOSTADDR", QString::fromLatin1(m_direccion));
        m_aceptador = std::thread([this] { acepta(); });
    }

    ~Intermediario()
    {
        m_desvio.reset();
        const char byte = 0;
        [[maybe_unused]] const ssize_t escrito = ::write(m_despertar[1], &byte, 1);
        m_aceptador.join();
        {
            std::lock_guard cerrojo(m_mutex);
            for (std::thread& conexion : m_conexiones)
                conexion.join();
        }
        ::close(m_escucha);
        ::close(m_despertar[0]);
        ::close(m_despertar[1]);
    }

    void dejaDeDesviar() { m_desvio.reset(); }
    void corta(Corte corte, std::function<void()> alCortar)
    {
        {
            std::lock_guard cerrojo(m_mutexCorte);
            m_alCortar = std::move(alCortar);
        }
        m_corte = corte == Corte::AntesDeConfirmar ? 1 : 2;
    }

private:
    void acepta()
    {
        pollfd esperas[2] = {{m_escucha, POLLIN, 0}, {m_despertar[0], POLLIN, 0}};
        while (::poll(esperas, 2, -1) > 0 && !(esperas[1].revents & POLLIN)) {
            const int cliente = ::accept(m_escucha, nullptr, nullptr);
            if (cliente < 0)
                continue;
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in d = direccion(m_servidor.constData(), m_puerto);
            if (::connect(servidor, reinterpret_cast<const sockaddr*>(&d), sizeof d) != 0) {
                ::close(servidor);
                cierra(cliente);
                continue;
            }
            sinEspera(cliente);
            sinEspera(servidor);
            std::lock_guard cerrojo(m_mutex);
            m_conexiones.emplace_back([this, cliente, servidor] { atiende(cliente, servidor); });
        }
    }

    // Passes whole messages both ways; an armed cut falls on the first COMMIT that comes.
    void atiende(int cliente, int servidor)
    {
        Flujos flujos;
        QByteArray delCliente, delServidor;
        bool callando = false; // the COMMIT went on: its answer is not passed back
        bool cortada = false;
        pollfd esperas[3] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}, {m_despertar[0], POLLIN, 0}};
        bool sigue = true;
        while (sigue && ::poll(esperas, 3, -1) > 0 && !(esperas[2].revents & POLLIN)) {
            if (esperas[0].revents) {
                if (!recibe(cliente, delCliente))
                    break;
                QByteArray pasa;
                while (const std::optional<QByteArray> mensaje = flujos.delCliente(delCliente)) {
                    if (!flujos.arranque && esCommit(*mensaje)) {
                        const int corte = m_corte.exchange(0);
                        if (corte == 1) {
                            sigue = false;
                            cortada = true;
                            break;
                        }
                        callando = corte == 2;
                    }
                    pasa += *mensaje;
                }
                sigue = sigue && envia(servidor, pasa);
            }
            if (sigue && esperas[1].revents) {
                if (!recibe(servidor, delServidor))
                    break;
                QByteArray pasa;
                while (const std::optional<QByteArray> mensaje = flujos.delServidor(delServidor)) {
                    if (callando && mensaje->startsWith('Z')) {
                        sigue = false; // ready for the next query: the commit is done
                        cortada = true;
                        break;
                    }
                    if (!callando)
                        pasa += *mensaje;
                }
                sigue = envia(cliente, pasa) && sigue;
            }
        }
        if (cortada) {
            std::function<void()> alCortar;
            {
                std::lock_guard cerrojo(m_mutexCorte);
                alCortar = std::move(m_alCortar);
            }
            if (alCortar)
                alCortar();
        }
        cierra(cliente);
        cierra(servidor);
    }

    QByteArray m_servidor;
    int m_puerto;
    QByteArray m_direccion;
    int m_escucha = -1;
    int m_despertar[2] = {-1, -1};
    std::atomic<int> m_corte{0};
    std::mutex m_mutexCorte;
    std::function<void()> m_alCortar; // under m_mutexCorte
    std::optional<ScopedEnvironment> m_desvio;
    std::thread m_aceptador;
    std::mutex m_mutex;
    std::vector<std::thread> m_conexiones;
};

CommitSinRespuesta::CommitSinRespuesta(bool enServidor)
{
    if (enServidor)
        m_intermediario = std::make_unique<Intermediario>();
}

CommitSinRespuesta::~CommitSinRespuesta()
{
    g_fallaAntes = false;
    g_fallaTras = false;
}

void CommitSinRespuesta::dejaDeDesviar()
{
    if (m_intermediario)
        m_intermediario->dejaDeDesviar();
}

void CommitSinRespuesta::enElProximoCommit(engine::Database& base, Corte corte, std::function<void()> alCortar)
{
    if (m_intermediario) {
        m_intermediario->corta(corte, std::move(alCortar));
        return;
    }
    sqlite3* db = manejador(base);
    if (corte == Corte::AntesDeConfirmar) {
        g_fallaAntes = true;
        sqlite3_commit_hook(db, alConfirmar, nullptr);
    } else {
        g_fallaTras = true;
        sqlite3_wal_hook(db, trasConfirmar, nullptr); // in place of the automatic checkpoints
    }
}
