#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct MensajeCorreo;

// "Enviar documento por e mail": the user checks and completes a message before it goes to the
// desktop's mail client. "Enviar" keeps the dialog open; a failure shows why and keeps its contents.
class Tdlgmail : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgmail(QWidget* parent = nullptr);

    void rellena(const MensajeCorreo& mensaje);

    QLineEdit* mpara = nullptr;
    QLineEdit* mde = nullptr;
    QLineEdit* masunto = nullptr;
    QPlainTextEdit* mtexto = nullptr;
    QLineEdit* mfichero = nullptr;
    QCheckBox* mver = nullptr;
    QPushButton* bselec = nullptr;
    QPushButton* benviar = nullptr;
    QPushButton* bcerrar = nullptr;

    // The folder the attachment dialog starts in: "exportar" of the data root.
    static QString carpetaAdjuntos();

private:
    void bselecClick();
    void benviarClick();
};

// Registers Tdlgmail as the e-mail dialog documents' windows open (dialogoCorreo::abre).
void registraDialogoCorreo();
