#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar ("barra"): today's date, the active course, the user, the
// Caps Lock and Num Lock indicators ("Bloq Mayús", "Bloq Num") and the links to the product's
// page (lweb) and to its support page (lsoporte).
//
// Qt does not report the state of the lock keys, so the indicators follow what the key events
// tell: on X11 the modifier state each event carries; elsewhere the case of a typed letter
// against Shift (Caps Lock) and what a keypad key produced (Num Lock). Until a key says, an
// indicator shows off.
class BarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* parent = nullptr);
    ~BarraEstado() override;

    void ponFecha(const QDate& fecha);
    void ponCurso(const QString& curso);
    void ponUsuario(const QString& usuario);
    void ponEnlaces(const QString& web, const QString& soporte);
    void ponColorEnlaces(const QColor& color);

    bool mayusculas() const { return m_mayusculas; }
    bool numerico() const { return m_numerico; }

    QLabel* fecha;
    QLabel* curso;
    QLabel* usuario;
    QLabel* bloqMayus;
    QLabel* bloqNum;
    QLabel* lweb;
    QLabel* lsoporte;

Q_SIGNALS:
    void lwebClick();
    void lsoporteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ponIndicadores(bool mayusculas, bool numerico);
    void muestraEnlaces();

    bool m_mayusculas = false;
    bool m_numerico = false;
    QString m_web;
    QString m_soporte;
    QString m_colorEnlaces; // "" for the palette's
};
