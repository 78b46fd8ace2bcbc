// pumbrel: the academy's management program.

#include "programa.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pumbrel"));
    return ejecutaPumbrel();
}
