#pragma once

#include <QDialog>

#include <functional>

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

// Runs `trabajo` while the wait box shows `texto`; an engine error closes the box and is shown.
// False when it failed.
bool conAviso(const QString& texto, QWidget* parent, const std::function<void()>& trabajo);

// The hourglass for the life of the object, whatever way the work ends.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
