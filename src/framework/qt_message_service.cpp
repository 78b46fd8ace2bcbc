/*
 * Turns message and prompt requests into modal Qt dialogs and the user's answer back into the
 * program's own types. In show(), the kButtons table serves both ways: it adds the offered buttons
 * and then recognises the clicked one. Each call blocks until the dialog closes.
 */
#include "framework/qt_message_service.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace {

struct ButtonLook {
    MessageButton button;
    QMessageBox::StandardButton standard;
    const char16_t *text;
};

// A button without a row here is neither shown nor reported. The row order does not set the order
// on screen, which QMessageBox derives from roles and platform.
constexpr std::array<ButtonLook, 7> kButtons{{
    {MessageButton::Ok, QMessageBox::Ok, u"Aceptar"},
    {MessageButton::Yes, QMessageBox::Yes, u"Sí"},
    {MessageButton::No, QMessageBox::No, u"No"},
    {MessageButton::Cancel, QMessageBox::Cancel, u"Cancelar"},
    {MessageButton::Retry, QMessageBox::Retry, u"Reintentar"},
    {MessageButton::Abort, QMessageBox::Abort, u"Anular"},
    {MessageButton::Ignore, QMessageBox::Ignore, u"Ignorar"},
}};

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageButton QtMessageService::show(const MessageRequest &request) {
    // A request with no buttons still gets Ok, so the box can be answered.
    const MessageButtons offered = request.buttons ? request.buttons : MessageButtons(MessageButton::Ok);
    QMessageBox box(boxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonLook &look : kButtons) {
        if (!offered.testFlag(look.button))
            continue;
        // Added as a standard button even when its text is replaced, which keeps its role and lets
        // box.button() find it afterwards.
        QPushButton *button = box.addButton(look.standard);
        if (m_texts == ButtonTexts::Spanish)
            button->setText(QString::fromUtf16(look.text));
        if (look.button == request.effectiveDefault())
            box.setDefaultButton(button);
    }
    box.exec();
    for (const ButtonLook &look : kButtons) {
        // The null check matters: button() returns null for a button not offered, which would
        // otherwise match a null clickedButton().
        if (box.clickedButton() && box.clickedButton() == box.button(look.standard))
            return look.button;
    }
    // Closed without a button (Escape with no Cancel): as Windows does, it counts as Cancel when offered.
    return offered.testFlag(MessageButton::Cancel) ? MessageButton::Cancel : request.effectiveDefault();
}

PromptAnswer QtMessageService::prompt(const PromptRequest &request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    dialog.setTextValue(request.initialText);
    dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    if (m_texts == ButtonTexts::Spanish) {
        dialog.setOkButtonText(QStringLiteral("Aceptar"));
        dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    }
    // Only a real range asks for a number; equal limits, such as 0 and 0, give a text prompt.
    const bool entero = request.maximo > request.minimo;
    if (entero) {
        dialog.setInputMode(QInputDialog::IntInput);
        // The range goes before the value, which is clamped to the limits in force. Text that is
        // no number counts as 0, so with limits 1 to 10 it starts at 1.
        dialog.setIntRange(request.minimo, request.maximo);
        dialog.setIntValue(request.initialText.toInt());
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The flag tells a cancelled prompt from an accepted empty text.
    if (!accepted)
        return {false, QString()};
    return {true, entero ? QString::number(dialog.intValue()) : dialog.textValue()};
}
