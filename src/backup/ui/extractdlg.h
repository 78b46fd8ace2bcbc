#pragma once

#include "backup/extraccion_zip.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Extraer archivos": which entries of the open archive a restore extracts, where, and how.
class TExtractDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExtractDlg(QWidget *parent = nullptr);

    // The run's extract settings into the dialog: "Archivos seleccionados" when rows of the page's
    // archive list are selected, "Todos" otherwise; the destination of the page; no relative root.
    void LoadExtractOptions(const OpcionesExtraccion &opciones, bool haySeleccion, const QString &destino);
    // The dialog's choices into the run's settings (the entries chosen stay for the restore).
    void StoreExtractOptions(OpcionesExtraccion &opciones) const;

    void DirBtnClick();
    // The folder chooser, replaceable by tests: the folder chosen starting at `inicial`, or empty.
    std::function<QString(const QString &inicial)> eligeCarpeta;

private:
    QRadioButton *m_seleccionados = nullptr;
    QRadioButton *m_mascara = nullptr;
    QRadioButton *m_todos = nullptr;
    QLineEdit *m_textoMascara = nullptr;
    QLineEdit *m_destino = nullptr;
    QComboBox *m_sobreescribir = nullptr;
    QLineEdit *m_clave = nullptr;
    QCheckBox *m_recrear = nullptr;
    QCheckBox *m_atributos = nullptr;
    QLineEdit *m_raizRelativa = nullptr;
};
