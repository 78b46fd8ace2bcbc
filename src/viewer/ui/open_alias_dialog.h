#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace viewer {
class AccessAliases;
}

namespace engine {
class Session;
}

// "Selecting database": the engine's aliases (this run's Access aliases left out), the chosen
// one's parameters, and Open.
class TOpenAForm : public QDialog {
    Q_OBJECT
public:
    TOpenAForm(engine::Session& session, const viewer::AccessAliases& accessAliases, QWidget* parent = nullptr);

    // Lists the session's aliases (the first time the dialog is used).
    void fillAliases();
    bool filled() const { return m_filled; }
    QString chosenAlias() const;
    // Opens help at a topic; set by the owner.
    std::function<void(const QString& topic)> openHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void aliasChosen();
    void dropTemporaryAliases();

    engine::Session& m_session;
    const viewer::AccessAliases& m_accessAliases;
    bool m_filled = false;
    QLabel* m_aliasLabel;
    QLabel* m_paramsLabel;
    QListWidget* m_aliases;
    QListWidget* m_params;
    QPushButton* m_open;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
