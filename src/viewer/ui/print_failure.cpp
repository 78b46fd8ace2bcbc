/*
 * Chooses between two error messages by one flag and hands LangMessage the English and the
 * Ukrainian wording of the chosen one.
 */
#include "viewer/ui/print_failure.h"

#include "viewer/lang_message.h"

void tellPrintFailure(bool noPrinter)
{
    if (noPrinter)
        LangMessage(LangMessageKind::Error, QStringLiteral("There is no printer installed."),
                    QStringLiteral("Не встановлено жодного принтера."));
    else
        LangMessage(LangMessageKind::Error, QStringLiteral("Cannot print on the printer."),
                    QStringLiteral("Не можу друкувати на принтері."));
}
