#pragma once

#include <QString>
#include <QStringList>

// The engine aliases of the data folders. One desktop: an alias is only its folder ("PATH=").
// Several desktops: the shared alias also names a database server (DRIVER, HOST, PORT, DATABASE,
// USER, SSLMODE) and every course alias names the same server with a schema of its own.

// The server settings of an alias, as "KEY=VALUE" lines; empty for one desktop.
QStringList ajustesServidor(const QStringList& parametros);
// PATH=carpeta, the server settings and, when there are any and a schema is given, SCHEMA.
QStringList parametrosAlias(const QString& carpeta, const QStringList& servidor, const QString& esquema = {});
// The schema of a course on the server: the shared alias's schema (its SCHEMA, else its folder's
// name) followed by the code, in lower case ("db" + "2014" = "db2014").
QString esquemaCurso(const QStringList& parametrosComun, const QString& codigo);
// The alias parameters of a course: its folder, and the shared alias's server with its schema.
QStringList parametrosCurso(const QStringList& parametrosComun, const QString& codigo);
