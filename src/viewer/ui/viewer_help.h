#pragma once

#include "viewer/help_topics.h"

#include <QUrl>

#include <functional>

// Opens the viewer's help in the current language, as the desktop opens a local page: the help
// file at its contents, at a topic, or the home page. A missing file is the desktop's to report.
class ViewerHelp {
public:
    using Opener = std::function<bool(const QUrl &)>;

    // `programFolder`: where the help files lie; `open`: the desktop's opener (replaceable in tests).
    explicit ViewerHelp(QString programFolder, Opener open = {});

    bool contents() const;
    bool topic(const QString &topic) const;
    bool homePage() const;

private:
    QString m_folder;
    Opener m_open;
};
