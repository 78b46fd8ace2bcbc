/*
 * Shows a drive's capabilities as read-only check boxes in two columns, with its top writing and
 * reading speeds below. The constructor reads everything from the writer once, so an open dialog
 * does not follow later changes and keeps no reference to the writer.
 */
#include "backup/ui/caracteristicas_unidad.h"

#include "backup/grabacion_textos.h"
#include "backup/grabadora.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm2::TForm2(const Grabadora &grabadora, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Caracteristicas dispositivo"));
    // The dialog must be created with new, as closing it deletes it.
    setAttribute(Qt::WA_DeleteOnClose);

    const CapacidadesUnidad c = grabadora.capacidades();
    // The order matters: the placement below puts the first five entries in the left column, so a
    // new reading capability also means changing that 5.
    const std::pair<const char *, bool> casillas[] = {
        {"Lee CDR", c.leeCdr},
        {"Lee CDRW", c.leeCdrw},
        {"Lee DVD", c.leeDvd},
        {"Lee DVDR", c.leeDvdr},
        {"Lee DVD-RAM", c.leeDvdRam},
        {"Escribe CDR", c.escribeCdr},
        {"Escribe CDRW", c.escribeCdrw},
        {"Escribe DVDR", c.escribeDvdr},
        {"Escribe DVD-RAM", c.escribeDvdRam},
        {"Test de grabación", c.pruebaEscritura},
        {"Protección underrun", c.proteccionUnderrun},
    };
    auto *rejilla = new QGridLayout;
    int i = 0;
    // Entry 4 goes to row 4 of column 0, entry 5 to row 0 of column 1, and the last, entry 10, to
    // row 5 of column 1.
    for (const auto &[texto, marcada] : casillas) {
        auto *casilla = new QCheckBox(QString::fromUtf8(texto), this);
        casilla->setChecked(marcada);
        // Disabled because the boxes only report and cannot change the drive.
        casilla->setEnabled(false);
        // Reading in the first column, writing and the rest in the second.
        rejilla->addWidget(casilla, i < 5 ? i : i - 5, i < 5 ? 0 : 1);
        ++i;
    }
    auto *label1 = new QLabel(QStringLiteral("  ") + grabadora.nombreUnidad(), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("Veloc.Max Escritura: ") +
                                  textoFactor(factorVelocidad(grabadora.velocidadMaximaEscritura())), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("Veloc.Max Lectura  : ") +
                                  textoFactor(factorVelocidad(grabadora.velocidadMaximaLectura())), this);
    label3->setObjectName(QStringLiteral("Label3"));
    // Both speed captions are padded to the same length, so a fixed-width font lines up the
    // figures.
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    label2->setFont(fija);
    label3->setFont(fija);
    auto *cerrar = new QPushButton(QStringLiteral("Close"), this);
    // `accept` ends the dialog through `done`, which also honours the delete-on-close attribute.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(label1);
    // The grid was made without a parent; adding it here gives it one.
    columna->addLayout(rejilla);
    columna->addWidget(label2);
    columna->addWidget(label3);
    columna->addWidget(cerrar, 0, Qt::AlignRight);
}
