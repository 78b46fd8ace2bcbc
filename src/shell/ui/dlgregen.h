#pragma once

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RegeneracionTablas;
struct ErrorVerificacion;
enum class Etapa;

// "Verificación y Regeneración de Ficheros": the tables of a data folder (the shared folder by
// default), the data of the chosen one, and its verification and rebuild, one table or all, with
// the stage bars and the error viewer.
class Tdlgregen : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgregen(QWidget* parent = nullptr);
    ~Tdlgregen() override;

    // The folder the user picks from `inicial`; "" when cancelled. The folder dialog unless replaced.
    std::function<QString(const QString& inicial)> eligeCarpeta;
    // Shows the problems a verification found; the error viewer, modal, unless replaced.
    std::function<void(const QVector<ErrorVerificacion>&)> muestraErrores;

    QLineEdit* dir;
    QPushButton* seldir;
    QComboBox* TableCombo;
    QLineEdit* TableLocEdit;
    QProgressBar* PGtablas;
    QPushButton* VerifyBtn;
    QPushButton* RebuildBtn;
    QProgressBar* PBHeader;
    QProgressBar* PBIndexes;
    QProgressBar* PBData;
    QProgressBar* PBRebuild;
    QLabel* MessageLB;
    QPushButton* Button1; // "&Verificar todo"
    QPushButton* Button3; // "&Reconstruir Todo"
    QPushButton* Salir;

    // The value shown beside a property's label ("Campos:").
    QString propiedad(const QString& etiqueta) const;

    void inicializa(const QString& carpeta);
    void seldirClick();
    void TableComboChange();
    void VerifyBtnClick();
    void RebuildBtnClick();
    void Button1Click();
    void Button3Click();

private:
    void limpiaBarras();
    void muestraPropiedades();
    void avanza(Etapa etapa, int porcentaje);
    // The verification of the chosen table with its messages; false when it failed.
    bool verificaElegida();
    void paraCadaTabla(void (Tdlgregen::*accion)());
    QString tablaElegida() const;

    std::unique_ptr<RegeneracionTablas> m_regeneracion;
    QMap<QString, QLabel*> m_propiedades;
};

// Registers "Tdlgregen" in the window registry.
void registraVerificacionTablas();
