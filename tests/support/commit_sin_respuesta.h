#pragma once

#include <functional>
#include <memory>

namespace engine {
class Database;
}

// A commit that fails the way a lost connection makes it fail, for tests of what a run reports
// afterwards: either the database never commits (nothing of the transaction stays), or it commits
// and the program is told it failed (everything stays). On SQLite the connection's commit hook
// (before) or WAL hook (after) does it. On PostgreSQL a proxy on loopback, in front of the test
// server, cuts the connection before passing the COMMIT on, or once the server has answered it.
class CommitSinRespuesta {
public:
    enum class Corte { AntesDeConfirmar, TrasConfirmar };

    // `enServidor`: the tests run on the PostgreSQL test server. Connections opened from now on,
    // until dejaDeDesviar(), go through the proxy: create it before the course is opened.
    explicit CommitSinRespuesta(bool enServidor);
    ~CommitSinRespuesta();
    CommitSinRespuesta(const CommitSinRespuesta&) = delete;
    CommitSinRespuesta& operator=(const CommitSinRespuesta&) = delete;

    // Connections opened from now on go straight to the server.
    void dejaDeDesviar();

    // The next commit of `base` fails so (on the server: the next one of any connection through
    // the proxy, and `alCortar`, when given, runs on the proxy's thread just before it cuts, as
    // when a test kills the process whose COMMIT it is).
    void enElProximoCommit(engine::Database& base, Corte corte, std::function<void()> alCortar = {});

private:
    class Intermediario;
    std::unique_ptr<Intermediario> m_intermediario;
};
