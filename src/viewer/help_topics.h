#pragma once

#include "viewer/language.h"

#include <QString>
#include <QUrl>

// The viewer's help: one HTML file per language in the program's folder ("engqln.html",
// "ukrqln.html"), each topic an anchor of the file.
namespace help_topic {
inline const QString General = QStringLiteral("General");
inline const QString Table = QStringLiteral("Table");
inline const QString Filter = QStringLiteral("Filter");
inline const QString Structure = QStringLiteral("Structure");
inline const QString Query = QStringLiteral("Query");
inline const QString OpenClose = QStringLiteral("OpenClose");
inline const QString Search = QStringLiteral("Search");
inline const QString Cipher = QStringLiteral("Cipher");
inline const QString Export = QStringLiteral("Export");
inline const QString FieldOp = QStringLiteral("FieldOp");
inline const QString RepBuilder = QStringLiteral("RepBuilder");
} // namespace help_topic

// The pages of the main window, in their order.
enum class ViewerPage { Table, Fields, Indexes, Queries };

// The topic F1 opens in the main window.
QString mainWindowHelpTopic(bool tableListEmpty, ViewerPage page, bool filterHasFocus);

// The help file of a language in the program's folder.
QString helpFile(const QString &programFolder, Language language);
// The help file at a topic; an empty topic opens it at its contents.
QUrl helpUrl(const QString &programFolder, Language language, const QString &topic = {});
// Help > Home Page: the viewer has no page on the web; its home is the help file's first section.
QUrl homePageUrl(const QString &programFolder, Language language);
