#include "viewer/ui/viewer_message_service.h"

#include "viewer/ui/tprompt_form.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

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

struct StandardButton {
    MessageButton button;
    QMessageBox::StandardButton standard;
};

constexpr StandardButton kButtons[] = {
    {MessageButton::Ok, QMessageBox::Ok},         {MessageButton::Yes, QMessageBox::Yes},
    {MessageButton::No, QMessageBox::No},         {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Retry, QMessageBox::Retry},   {MessageButton::Abort, QMessageBox::Abort},
    {MessageButton::Ignore, QMessageBox::Ignore},
};

} // namespace

MessageButton ViewerMessageService::show(const MessageRequest &request) {
    const MessageButtons offered = request.buttons ? request.buttons : MessageButtons(MessageButton::Ok);
    if (offered == (MessageButton::Yes | MessageButton::No)) {
        TPromptForm form(QApplication::activeWindow());
        form.setQuestion(request.text);
        form.setWindowTitle(request.caption);
        form.exec();
        return form.answeredYes() ? MessageButton::Yes : MessageButton::No;
    }
    QMessageBox box(boxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const StandardButton &b : kButtons) {
        if (offered.testFlag(b.button)) {
            box.addButton(b.standard);
            if (b.button == request.effectiveDefault())
                box.setDefaultButton(b.standard);
        }
    }
    box.exec();
    for (const StandardButton &b : kButtons) {
        if (box.clickedButton() && box.clickedButton() == box.button(b.standard))
            return b.button;
    }
    return offered.testFlag(MessageButton::Cancel) ? MessageButton::Cancel : request.effectiveDefault();
}

PromptAnswer ViewerMessageService::prompt(const PromptRequest &request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    dialog.setTextValue(request.initialText);
    dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    const bool whole = request.maximo > request.minimo;
    if (whole) {
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(request.minimo, request.maximo);
        dialog.setIntValue(request.initialText.toInt());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, whole ? QString::number(dialog.intValue()) : dialog.textValue()};
}
