/*
 * Small builders for the widgets and rows that forms repeat, each independent of the others except
 * that searchToolButton is botonSinFoco with a fixed icon.
 */
#include "framework/form_rows.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

QHBoxLayout* controlRow(std::initializer_list<QWidget*> widgets, QWidget* stretched)
{
    // The row has no parent: the caller must place it in a layout or a widget, which then owns it.
    auto* row = new QHBoxLayout();
    for (QWidget* w : widgets)
        row->addWidget(w, w == stretched ? 1 : 0);
    return row;
}

QToolButton* botonSinFoco(QWidget* parent, const QString& objectName, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    // The icon comes from the parent's style, so the parent cannot be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* searchToolButton(QWidget* parent, const QString& objectName, const QString& hint)
{
    return botonSinFoco(parent, objectName, hint, QStyle::SP_FileDialogContentsView);
}

QDateEdit* fechaConCalendario(QWidget* padre, const char* nombre)
{
    auto* d = new QDateEdit(QDate::currentDate(), padre);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QGroupBox* grupoTelefonos(QWidget* padre, QWidget* tel1, QWidget* tel2, QWidget* fax)
{
    auto* telefonos = new QGroupBox(QStringLiteral(" Teléfonos "), padre);
    // The layout belongs to the group, so the three edits become the group's children whatever
    // parent they had.
    auto* numeros = new QFormLayout(telefonos);
    numeros->addRow(QStringLiteral("Tel #1"), tel1);
    numeros->addRow(QStringLiteral("Tel #2"), tel2);
    numeros->addRow(QStringLiteral("Fax"), fax);
    return telefonos;
}

void campoEnRejilla(QGridLayout* rejilla, int fila, int columna, const QString& etiqueta, QWidget* control)
{
    // Each pair takes two grid columns: columna 1 puts the label in 2 and the control in 3.
    rejilla->addWidget(new QLabel(etiqueta), fila, columna * 2);
    rejilla->addWidget(control, fila, columna * 2 + 1);
}
