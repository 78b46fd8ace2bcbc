#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class QToolButton;

// The ribbon toolbar: a tab bar of pages; each page a row of groups, each group a row of large
// tool buttons with their captions under the icons and the group's caption under the buttons.
class Cinta : public QWidget {
    Q_OBJECT
public:
    explicit Cinta(QWidget* parent = nullptr);

    int addPagina(const QString& titulo);
    // A group at the end of a page; the buttons and widgets of the group go into it.
    QWidget* addGrupo(int pagina, const QString& titulo);
    QToolButton* addBoton(QWidget* grupo, const QString& caption, const QColor& color);
    void addWidget(QWidget* grupo, QWidget* widget);

    QTabBar* pestanas() const { return m_pestanas; }
    int paginaActual() const;
    void setPaginaActual(int pagina);
    // Marks a page's tab with a coloured band (no colour: none).
    void marcaPestana(int pagina, const QColor& color);

    // A square icon with the initials of the caption over a gradient of the colour.
    static QIcon icono(const QString& caption, const QColor& color);

private:
    QTabBar* m_pestanas;
    QStackedWidget* m_paginas;
};
