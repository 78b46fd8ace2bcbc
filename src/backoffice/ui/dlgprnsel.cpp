/*
 * Offers three invoice template names and gives back the one chosen. The constructor fills the
 * edits from the settings file, the "..." buttons overwrite an edit through eligeEn, and the radio
 * buttons decide which edit plantilla reads. The static elige runs all of this as a modal dialog,
 * so a changed name lives only as long as that dialog.
 */
#include "backoffice/ui/dlgprnsel.h"

#include "backoffice/ui/impresion_documentos_venta.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "framework/elecciones.h"
#include "framework/window_registry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

Tdlgprnsel::Tdlgprnsel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selección plantillas"));
    const IniFile ini(ficheroIniEscritorio());
    // The "..." buttons need the library browser in the window registry; without it they are
    // disabled, but a name can still be typed.
    const bool hayBiblioteca = ventanas::seleccionRegistrada(QStringLiteral("Tbrwrepor"));
    auto* rejilla = new QGridLayout();
    // Each entry holds the addresses of two members, so that the loop can create the widgets and
    // store them there. The second one makes "f2" and "tf2", reads the key "Murno" and labels the
    // row "Plantilla factura Murno".
    const struct {
        QLineEdit** edit;
        QToolButton** boton;
        const char* nombre;
        const char* clave;
    } filas[] = {{&f1, &tf1, "1", "Traducciones"}, {&f2, &tf2, "2", "Murno"}, {&f3, &tf3, "3", "Otras"}};
    int fila = 0;
    for (const auto& f : filas) {
        *f.edit = new QLineEdit(ini.readString(QStringLiteral("Plantillas"), QString::fromLatin1(f.clave)), this);
        (*f.edit)->setObjectName(QStringLiteral("f") + QString::fromLatin1(f.nombre));
        *f.boton = new QToolButton(this);
        (*f.boton)->setObjectName(QStringLiteral("tf") + QString::fromLatin1(f.nombre));
        (*f.boton)->setText(QStringLiteral("..."));
        (*f.boton)->setToolTip(QStringLiteral("Selección de plantillas"));
        (*f.boton)->setEnabled(hayBiblioteca);
        // A local copy of the pointer for the lambda to take by value: filas no longer exists when
        // the button is clicked.
        QLineEdit* edit = *f.edit;
        connect(*f.boton, &QToolButton::clicked, this, [this, edit] { eligeEn(edit); });
        rejilla->addWidget(new QLabel(QStringLiteral("Plantilla factura ") + QString::fromLatin1(f.clave), this), fila, 0);
        rejilla->addWidget(edit, fila, 1);
        rejilla->addWidget(*f.boton, fila, 2);
        ++fila;
    }
    // As the invoice sent by e-mail: no template named is the shipped one.
    f1->setText(plantillaFacturaCorreo(ini));

    auto* sel = new QGroupBox(QStringLiteral(" Selección "), this);
    sel->setObjectName(QStringLiteral("sel"));
    selTraducciones = new QRadioButton(QStringLiteral("Traducciones"), sel);
    selMurno = new QRadioButton(QStringLiteral("Murno"), sel);
    selOtra = new QRadioButton(QStringLiteral("Otra"), sel);
    selTraducciones->setChecked(true);
    auto* opciones = new QVBoxLayout(sel);
    for (QRadioButton* r : {selTraducciones, selMurno, selOtra})
        opciones->addWidget(r);

    aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rejilla);
    layout->addWidget(sel);
    layout->addWidget(aceptar, 0, Qt::AlignRight);
}

void Tdlgprnsel::eligeEn(QLineEdit* edit)
{
    // A null choice leaves the name in the edit as it was.
    const QVariant elegido = eleccion::informeDeBiblioteca();
    if (!elegido.isNull())
        edit->setText(elegido.toString());
}

QString Tdlgprnsel::plantilla() const
{
    // An edit left blank gives an empty string, which elige returns as a choice; it is not the
    // nullopt of a closed dialog.
    const QLineEdit* edit = selMurno->isChecked() ? f2 : selOtra->isChecked() ? f3 : f1;
    return edit->text().trimmed();
}

std::optional<QString> Tdlgprnsel::elige(QWidget* parent)
{
    Tdlgprnsel dialogo(parent);
    dialogo.adjustSize();
    // Needs the size set by adjustSize. A 400 x 200 dialog on a free area of 1920 x 1040 at the
    // origin goes to 959 - 199 = 760 and 519 - 99 = 420.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        dialogo.move(pantalla->availableGeometry().center() - dialogo.rect().center());
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.plantilla();
}
