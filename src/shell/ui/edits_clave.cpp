#include "shell/ui/edits_clave.h"

#include <QLineEdit>
#include <QValidator>

namespace {

constexpr int kLongitudClave = 8;

class Mayusculas final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void enMayusculas(QLineEdit* edit) { edit->setValidator(new Mayusculas(edit)); }

void comoClave(QLineEdit* edit)
{
    // The stored hash could hold any text; the typed password keeps its old rules (upper case, 8 characters).
    enMayusculas(edit);
    edit->setMaxLength(kLongitudClave);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}
