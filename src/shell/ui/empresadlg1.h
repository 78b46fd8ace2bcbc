#pragma once

#include "framework/record_dialog.h"
#include "shell/papel_listados.h"

#include <QMap>

#include <functional>

class DataGrid;
class DbEdit;
class DbImage;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace engine {
class Table;
}

// " Parametros empresa ": the course's row of PARAMS.DB over five pages chosen from a tree, and
// the listings' paper of this desktop. The main window puts `params` in edit before opening it.
// OK checks the paper measures before posting, so a refusal leaves the row unposted.
class Tempresadlg1 : public TWndDatos {
    Q_OBJECT
public:
    explicit Tempresadlg1(QWidget *parent = nullptr);

    // Asks for the logo's file; the file dialog unless replaced. Empty: nothing chosen.
    std::function<QString(QWidget *)> eligeImagen;

    QTreeWidget *JvTreeView1 = nullptr;
    QTabWidget *pc = nullptr;
    QWidget *p1 = nullptr;
    QWidget *p2 = nullptr;
    QWidget *p3 = nullptr;
    QWidget *p4 = nullptr;
    QWidget *p5 = nullptr;
    DbImage *LOGO = nullptr;
    QAction *Cargaimagen1 = nullptr;
    QAction *Eliminarimagen1 = nullptr;
    QComboBox *papell = nullptr;
    QLineEdit *anchol = nullptr;
    QLineEdit *altol = nullptr;
    // " Datos bancarios ": the academy's banks, added ("+"), edited (Enter, double click) and
    // deleted ("-") from the grid or with the buttons, each in a dialog of its own.
    DataGrid *bancos = nullptr;
    QPushButton *nuevobanco = nullptr;
    QPushButton *editarbanco = nullptr;
    QPushButton *borrarbanco = nullptr;
    // The templates' buttons by field (Precibo, Palmacen, Precibo1, Palbaran, PfacturaA,
    // PfacturaB): each picks a template from the catalogue "Tbrwreport" (disabled when it is not
    // registered) and writes its file name into the field.
    QMap<QString, QPushButton *> plantillas;

    // A data-aware edit of the dialog by field name; nullptr when there is none.
    DbEdit *edit(const QString &campo) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    void FormShow();
    void JvTreeView1Click(QTreeWidgetItem *item);
    void papellClick(int papel);
    void eligePlantilla(const QString &campo);
    void Cargaimagen1Click();
    void Eliminarimagen1Click();
    void nuevobancoClick();
    void editarbancoClick();
    void borrarbancoClick();
    // The bank dialog on a new row or on the current one.
    void abreFichaBanco(bool nueva);
    PapelListados papelElegido() const;
    void muestraPapel(const PapelListados &papel);

    // The pages, built once by the constructor.
    QWidget *paginaDatosGenerales();
    QWidget *paginaContadores();
    QWidget *paginaPlantillas();
    QWidget *paginaDatosBancarios();
    QWidget *paginaTiposIva();
    DbEdit *nuevoEdit(const QString &campo, int limite = 0, const QString &formato = {});

    engine::Table &m_params;
};
