// Another desktop opening a course, for the tests of what opening one writes: the course's
// database made whole from the catalogue and the course module over it, as activating a course
// does. Says "abierto" and ends.

#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "engine/session.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList curso;
    QStringList comun;
    QStringList* params = &curso;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--"))
            params = &comun;
        else
            *params << arg;
    }
    if (curso.isEmpty() || comun.isEmpty()) {
        std::fprintf(stderr, "uso: %s PATH=curso [CLAVE=valor ...] -- PATH=comun [CLAVE=valor ...]\n", argv[0]);
        return 2;
    }
    try {
        engine::Session session;
        session.setAlias(kAliasCurso, curso, false);
        session.setAlias(kAliasComun, comun, false);
        engine::Session::setCurrent(&session);
        createCourseDatabase(session.database(kAliasCurso));
        createCourseModule();
        freeCourseModule();
        engine::Session::setCurrent(nullptr);
    } catch (const engine::DbError& e) {
        std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
        return 1;
    }
    std::printf("abierto\n");
    return 0;
}
