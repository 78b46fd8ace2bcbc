#pragma once

#include "framework/record_dialog.h"

#include <QHash>
#include <QPageLayout>
#include <QStringList>

#include <functional>

#include <memory>

class IniFile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
struct PapelListados;

// "Configurar Impresoras": the printer of the documents and of the listings, the listings' paper,
// preview and draft, kept in the desktop's settings file. Closing it in any way saves them and
// updates the print settings; a custom paper without a valid width and height keeps it open.
class Tdlgimp : public TWndDatos {
    Q_OBJECT
public:
    // `impresoras`: the printers the system knows, in its order (QPrinterInfo's by default).
    explicit Tdlgimp(QWidget* parent = nullptr);
    Tdlgimp(const QStringList& impresoras, QWidget* parent = nullptr);
    ~Tdlgimp() override;

    QComboBox* vimp1 = nullptr;
    QComboBox* vimp2 = nullptr;
    QPushButton* bimp1 = nullptr;
    QPushButton* bimp2 = nullptr;
    QComboBox* papell = nullptr;
    QLineEdit* anchol = nullptr;
    QLineEdit* altol = nullptr;
    QCheckBox* vista = nullptr;
    QCheckBox* mborrador = nullptr;

    void papellClick(int papel);
    // Runs the page set-up on the printer, true when it was accepted (the system's dialog unless set).
    std::function<bool(QPrinter&)> configuraPagina;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery(bool aceptado) override;

private:
    void FormShow();
    void configura(QComboBox* impresora);
    bool preparaPagina(QPrinter& impresora);
    void muestraPapel(const PapelListados& papel);
    PapelListados papelElegido() const;

    QStringList m_impresoras;
    std::unique_ptr<IniFile> m_ini;
    QHash<QString, QPageLayout> m_paginas; // chosen in this showing, written on close
};

// Registers "Tdlgimp" ("Configurar Impresoras") for the main window's command.
void registraDialogoImpresoras();
