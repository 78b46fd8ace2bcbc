#pragma once

#include <QWidget>

class ProductPanel;

// Shown while the program starts, before the main window exists: it reads the stored language
// itself (so the start already speaks it), sets the application title and shows the product,
// version and year, without a border, centred on the screen.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    // `settingsPath`: the viewer's settings file.
    explicit TSplashForm(const QString &settingsPath);

    ProductPanel *panel() const { return m_panel; }

private:
    ProductPanel *m_panel;
};
