/*
 * Adds a layout button, fixed row colours and a highlighted column title to the browse window. The
 * button starts personaliza, which edits the grid's current layout in a dialog and hands the
 * accepted result to the table model; colortitulos also goes through that model, and both do
 * nothing until the grid has one.
 */
#include "framework/std_browse_window.h"

#include "framework/grid_setup_dialog.h"
#include "framework/margin_menu.h"

#include <QStyle>
#include <QToolBar>
#include <QToolButton>

Tbrwstd::Tbrwstd(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    bperso = new QToolButton(this);
    bperso->setObjectName(QStringLiteral("bperso"));
    bperso->setToolTip(QStringLiteral("Personalizar Rejilla"));
    bperso->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    tbopciones->addWidget(bperso);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffff; alternate-background-color: #e4e4cd; }"));
    connect(bperso, &QToolButton::clicked, this, &Tbrwstd::personaliza);
    RxPopupMenu1->setProduct(QStringLiteral("Pumbrel 2012"));
}

void Tbrwstd::personaliza()
{
    TableModel* model = DBGrid1->tableModel();
    if (!model)
        return;
    GridSetupDialog dialog(DBGrid1->currentLayout(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // setLayout resets the model, so the widths are applied only afterwards, to the new columns.
    model->setLayout(dialog.layout());
    DBGrid1->applyColumnWidths();
}

void Tbrwstd::colortitulos(const QString& campo)
{
    if (TableModel* model = DBGrid1->tableModel())
        model->setHighlightedField(campo);
}
