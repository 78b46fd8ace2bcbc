// quillon: the table viewer. It opens the engine's databases and the Paradox, dBase, text and
// Access tables of a folder, and browses, edits and queries them, in English or Ukrainian.

#include "viewer/ui/quillon_program.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return runQuillon(QApplication::arguments().mid(1));
}
