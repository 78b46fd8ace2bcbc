#pragma once

#include <QDialog>

class QLabel;

// "Espere un momento ...": shown while long work runs; closed when the object goes away.
class Tmsgaviso : public QDialog {
    Q_OBJECT
public:
    explicit Tmsgaviso(const QString& texto, QWidget* parent = nullptr);
    ~Tmsgaviso() override;
    void setTexto(const QString& texto);

private:
    QLabel* m_label;
};
