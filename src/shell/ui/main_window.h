#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMenu;

// The main program's window: the MDI area where every browse window opens, the menus, the
// status bar and the caption with the active course.
class Twndprincipal : public QMainWindow {
    Q_OBJECT
public:
    static QString captionBase() { return QStringLiteral("Pumbrel 2014 - Gestión de academias"); }

    Twndprincipal();
    ~Twndprincipal() override;

    QMdiArea* area() const { return m_area; }
    QMenu* menuVentana() const { return m_ventana; }
    // The caption with the course: "... [" + code + " " + name + "]"; without one, the base.
    void ponCaption(const QString& codigo, const QString& nombre);
    void ponEstado(const QString& texto);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void creaMenuVentana();

    QMdiArea* m_area;
    QMenu* m_ventana;
    QLabel* m_estado;
};
