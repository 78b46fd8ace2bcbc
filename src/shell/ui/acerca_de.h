#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class PanelPresentacion;

// The about box: the program's name, version and executable date, the maker's contact, and a
// scrolling presentation panel started by double-clicking the icon.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // Opens the maker's page; the desktop's browser unless replaced.
    std::function<bool(const QUrl&)> abreDireccion;

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Fecha;
    QPushButton* OKButton;
    PanelPresentacion* panel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The presentation text climbing over a grey-to-silver gradient, over the whole box.
class PanelPresentacion : public QWidget {
    Q_OBJECT
public:
    explicit PanelPresentacion(QWidget* parent);

    void inicia();
    void detiene();
    bool enMarcha() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTimer* m_paso;
    int m_desplazamiento = 0;
};
