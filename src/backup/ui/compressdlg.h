#pragma once

#include "backup/formulario_compresion.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Comprimir Archivos": the zip options of the file-selection route. Filled from the window's
// archive settings; its choices go back with formulario().guardaEn().
class TCompressDlg : public QDialog {
    Q_OBJECT
public:
    // carpetaOrigen: where the file chooser opens (the source folder of the run).
    TCompressDlg(const ZipOptions &opciones, QString carpetaOrigen, QWidget *parent = nullptr);

    const FormularioCompresion &formulario() const { return m_formulario; }

    // The choosers, replaceable by tests. Each returns nothing (or an empty list) when cancelled.
    std::function<QString(QWidget *, const QString &propuesta)> eligeArchivoZip;
    std::function<QStringList(QWidget *, const QString &carpeta)> eligeFicheros;
    std::function<QString(QWidget *, const QString &inicio)> eligeCarpeta;

    void ZipFileBtnClick();
    void SelectFilesBtnClick();
    void RootDirBtnClick();
    void AddWildCardBtnClick();
    void ClearBtnClick();
    void DeleteBtnClick();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void MultiModeChange(int modo);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The model into the controls.
    void refresca();

    FormularioCompresion m_formulario;
    QString m_carpetaOrigen;
    bool m_activado = false;

    QLineEdit *m_zipFilename, *m_wildcards, *m_rootDir, *m_password, *m_firstBlockSize, *m_blockSize;
    QComboBox *m_selectedFiles, *m_zipAction, *m_multiMode;
    QPushButton *m_addWildCardBtn;
    QCheckBox *m_relativeDir, *m_recurseChk, *m_saveDirInfoChk, *m_saveVolumesChk, *m_disposeChk,
        *m_writeDiskLabelsChk, *m_saveZipInfoChk, *m_store83Format;
    QLabel *m_compLevel, *m_firstDiskLabel;
};

// Choosers on the platform's dialogs (save, open several, folder).
QString eligeArchivoZipConDialogo(QWidget *parent, const QString &propuesta);
QStringList eligeFicherosConDialogo(QWidget *parent, const QString &carpeta);
QString eligeCarpetaConDialogo(QWidget *parent, const QString &inicio);
