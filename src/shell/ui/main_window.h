#pragma once

#include <QHash>
#include <QMainWindow>
#include <QUrl>

#include <functional>

class AreaFondo;
class BarraEstado;
class Cinta;
class QAction;
class QMdiArea;
class QMenu;
class QSessionManager;
class QTimer;
class QToolBar;
class QToolButton;
class Tdispodlg;
struct Comando;
struct EstiloVisual;

// The main program's window: the menus and the ribbon toolbar of the commands, the MDI area where
// the windows of the other parts open (over the wallpaper), the window menu, the status bar, the
// visual style, the periodic engine call and the end of work.
//
// The windows of the other parts are reached through the window registry (ventanas::registra):
// a command whose window is not registered shows disabled.
class Twndprincipal : public QMainWindow {
    Q_OBJECT
public:
    static QString captionBase() { return QStringLiteral("Pumbrel 2014 - Gestión de academias"); }
    static constexpr int kIntervaloTimer1 = 180000;

    Twndprincipal();
    ~Twndprincipal() override;

    QMdiArea* area() const;
    QMenu* menuVentana() const { return m_ventana; }
    Cinta* cinta() const { return m_cinta; }
    BarraEstado* barra() const { return m_barra; }
    Tdispodlg& dispodlg() const { return *m_dispodlg; }
    QToolButton* botonEstilo() const { return m_botonEstilo; }
    QMenu* menuEstilos() const { return m_menuEstilos; }
    QTimer* Timer1 = nullptr;

    // The caption with the course: "... [" + code + " " + name + "]"; without one, the base. The
    // status bar shows the course and the logged-in user.
    void ponCaption(const QString& codigo, const QString& nombre);

    // The folder of the program's own files (help, licence, backup tool); the executable's.
    QString dirAplicacion;
    // How the window reaches the desktop; tests replace them.
    std::function<bool(const QUrl&)> abreDireccion;
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciaPrograma;

    // Runs a command: its right "V", the delete password when it asks for one, then its window.
    void ejecuta(const Comando& comando);
    // The toolbar's dispatcher by Tag, and the menus' by displayed caption.
    void aceClick(int tag);
    void haceClick(const QString& menuPrincipal, const QString& caption);
    // Whether a command can run: its window is registered, or the main window does it itself (the
    // backup tool: while its program is there).
    bool disponible(const Comando& comando) const;
    // Enables each menu item and button by disponible (after windows are registered).
    void actualizaComandos();

    // The style of that number (0 to 9); -1 the designed one.
    int estiloActual() const { return m_estilo; }
    void file1Click(int numero); // a choice of the style menu: applies and stores it

    void Timer1Timer();
    // The desktop session asks to end: says why not and refuses.
    bool aceptaFinDeSesion();
    // Opens an address in the browser; says so when none can be started.
    void PopupURL(const QUrl& direccion);

    // Own commands.
    void cambiaCurso();
    void parametrosClick(); // the course's parameters, their row put in edit first
    void btibanClick();
    // The backup tool, beside the program; its command is enabled only while it is there.
    QString programaDivivi() const;
    void diviviClick();
    void ayudaClick(const QUrl& pagina);
    void reorganizaArchivos();
    // Closes every child window through its own close path; false when one refuses (it stays,
    // with the ones after it).
    bool cierraVentanas();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void creaMenus();
    void creaMenuVentana();
    void creaCinta();
    void creaBotonEstilo(QWidget* grupo, const QColor& color);
    void creaBarra();
    void registraPropios();
    void aplicaEstilo(int numero);
    bool pideClaveBorrado();
    bool abreEnNavegador(const QUrl& direccion);
    void finDeSesion(QSessionManager& manager);

    AreaFondo* m_area;
    QMenu* m_ventana = nullptr;
    Cinta* m_cinta = nullptr;
    QToolBar* m_barraCinta = nullptr;
    BarraEstado* m_barra = nullptr;
    Tdispodlg* m_dispodlg;
    QToolButton* m_botonEstilo = nullptr;
    QMenu* m_menuEstilos = nullptr;
    int m_estilo = -1;
    QHash<QString, std::function<void()>> m_propios;
    QList<QPair<QAction*, const Comando*>> m_acciones;
    QList<QPair<QToolButton*, const Comando*>> m_botones;
};
