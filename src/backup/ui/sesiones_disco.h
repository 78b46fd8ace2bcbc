#pragma once

#include "backup/informacion_disco.h"

#include <QDialog>

#include <functional>

class QListWidget;

// "Disco & Información de sesión...": the disc's sessions, its free space and medium; a session
// row opens the session browser.
class TfrmSessions : public QDialog {
    Q_OBJECT
public:
    // abreSesion: imports that session (1 the first) and browses it.
    TfrmSessions(const InformeSesiones &informe, std::function<void(int)> abreSesion, QWidget *parent = nullptr);

    QListWidget *lista() const { return m_lb; }
    // "Ver archivos", or a click on a row.
    void verArchivos();

private:
    QListWidget *m_lb;
    std::function<void(int)> m_abreSesion;
};
