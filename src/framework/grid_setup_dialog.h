#pragma once

#include "framework/grid_layout.h"

#include <QDialog>

class QListWidget;
class QLineEdit;
class QSpinBox;

// "Personalizar rejilla": which columns show, in which order, with which titles and widths.
class GridSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridSetupDialog(const GridLayout& layout, QWidget* parent = nullptr);
    GridLayout layout() const { return m_layout; }

    QListWidget* columns() const { return m_list; }
    void moveCurrent(int step);

private:
    void showCurrent();
    void storeCurrent();

    GridLayout m_layout;
    QListWidget* m_list;
    QLineEdit* m_title;
    QSpinBox* m_width;
};
