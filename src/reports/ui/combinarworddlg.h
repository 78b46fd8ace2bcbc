#pragma once

#include "reports/mail_merge.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Combinar correspondencia Word": the rows of a query over the course fill a letter template
// (.docx or .odt of the Word folder) through TMailMerge; the merged letters open on the desktop.
class Tcombinarworddlg : public QDialog {
    Q_OBJECT
public:
    explicit Tcombinarworddlg(QWidget* parent = nullptr, TMailMerge::Abridor abre = {});

    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* lcampos = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* bword = nullptr;
    QPushButton* Botoncombi = nullptr;
    QPushButton* salir = nullptr;

    TMailMerge& combinacion() { return m_combinacion; }
    // The template's full path: the Word folder + Edit1, or Edit1 when it already is a full path.
    QString plantilla() const;

private:
    void bwordClick();
    void btnMergeClick();

    TMailMerge m_combinacion;
};

// Registers "Tcombinarworddlg" with the window registry (the main window's command opens it).
void registraCombinarCorrespondencia();
