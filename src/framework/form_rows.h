#pragma once

#include <QString>
#include <QStyle>

#include <initializer_list>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QToolButton;
class QWidget;

// Controls side by side on one row of a form; `stretched` (one of them, or none) takes the spare
// width.
QHBoxLayout* controlRow(std::initializer_list<QWidget*> widgets, QWidget* stretched = nullptr);

// A small button of a panel's own with a picture of the style and a hint, that never takes the
// focus (the edit being typed in keeps it).
QToolButton* botonSinFoco(QWidget* parent, const QString& objectName, const QString& hint, QStyle::StandardPixmap icon);

// The small search button beside a code edit: a magnifier that never takes the focus, so that
// leaving the edit for it checks nothing.
QToolButton* searchToolButton(QWidget* parent, const QString& objectName, const QString& hint);

// A date named for its control, today to begin with, shown dd/MM/yyyy with its calendar.
QDateEdit* fechaConCalendario(QWidget* padre, const char* nombre);

// The group " Teléfonos " of a page of contact data: "Tel #1", "Tel #2" and "Fax".
QGroupBox* grupoTelefonos(QWidget* padre, QWidget* tel1, QWidget* tel2, QWidget* fax);

// A labelled control in a grid of two label-and-control columns: `columna` 0 or 1 of the pairs.
void campoEnRejilla(QGridLayout* rejilla, int fila, int columna, const QString& etiqueta, QWidget* control);
