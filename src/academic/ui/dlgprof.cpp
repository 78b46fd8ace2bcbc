/*
 * Edits one teacher of "prof": the number and name stay in view above two tabs whose controls
 * share the source "dsprof". The constructor builds both pages before it listens for tab changes;
 * from then on pc1Enter moves the focus to the first field of the page entered. The picture
 * commands are offered by buttons, and loading and deleting also by the picture's context menu,
 * with the same methods behind both.
 */
#include "academic/ui/dlgprof.h"

#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/db_memo.h"
#include "framework/form_rows.h"

#include <QAction>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kFuente = QStringLiteral("dsprof");
// Grouped thousands and two decimals, used for the price per hour.
const QString kAmount = QStringLiteral("#,0.00");
} // namespace

Tdlgprof::Tdlgprof(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Profesores"));
    setTable(&dm1()->dataset(QStringLiteral("prof")));

    vcodigo = edit("vcodigo", "CODIGO", false);
    vcodigo->setLengthLimit(5);
    // The number is the one the house rule gave; typing another could bring back a deleted
    // teacher's number, and with it that teacher's activities, hours and cash rows.
    vcodigo->setReadOnly(true);
    // Disabled as well as read-only, so the focus skips it and the name becomes the first field.
    vcodigo->setEnabled(false);
    vnombre = edit("vnombre", "NOMBRE", true);
    auto* cabecera = new QFormLayout();
    cabecera->addRow(QStringLiteral("Código"), vcodigo);
    cabecera->addRow(QStringLiteral("Nombre"), vnombre);
    body()->addLayout(cabecera);

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    // Takes the tab headers out of the keyboard chain, so Tab goes from the name straight into the
    // page.
    pc1->tabBar()->setFocusPolicy(Qt::NoFocus);
    pc1->addTab(paginaDatos(), QStringLiteral("Datos generales"));
    pc1->addTab(paginaObservaciones(), QStringLiteral("Observaciones"));
    body()->addWidget(pc1, 1);
    // Connected after both tabs are in: adding the first tab makes it current and emits
    // currentChanged, which would move the focus while the dialog is still being built.
    connect(pc1, &QTabWidget::currentChanged, this, &Tdlgprof::pc1Enter);
}

// The edit starts as a child of the dialog, since the page layout that receives it moves it into
// the page. Its object name is the member's name, and mayusculas decides whether typing turns to
// capitals.
DbEdit* Tdlgprof::edit(const char* nombre, const char* campo, bool mayusculas)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), QString::fromLatin1(campo), this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(mayusculas);
    return e;
}

QWidget* Tdlgprof::paginaDatos()
{
    p1 = new QWidget(this);
    p1->setObjectName(QStringLiteral("p1"));
    // Made first, so that the tab chain enters the page here.
    vnif = edit("vnif", "CIF", true); // the field keeps 10 characters, and so does the edit
    // Qt's tab chain follows the order of creation by default, not the grid. Moving one of these
    // lines changes where Tab goes next, even though the page looks the same.
    vdomicilio = edit("vdomicilio", "DOMICILIO", true);
    vprovincia = edit("vprovincia", "PROVINCIA", true);
    vcpostal = edit("vcpostal", "CPOSTAL", false);
    vpoblacion = edit("vpoblacion", "POBLACION", true);
    vemail = edit("vemail", "EMAIL", false);
    vprech = edit("vprech", "Preciohora", false);
    vprech->setDisplayFormat(kAmount);
    vtitul = edit("vtitul", "Titulacion", false);
    vtelefono = edit("vtelefono", "TELEFONO", true);
    vtelefono1 = edit("vtelefono1", "TELEFONO1", true);
    vfax = edit("vfax", "FAX", true);

    auto* datos = new QGridLayout();
    campoEnRejilla(datos, 0, 0, QStringLiteral("Dirección"), vdomicilio);
    campoEnRejilla(datos, 1, 0, QStringLiteral("Provincia"), vprovincia);
    campoEnRejilla(datos, 1, 1, QStringLiteral("D. Postal"), vcpostal);
    campoEnRejilla(datos, 2, 0, QStringLiteral("Población"), vpoblacion);
    // Placed on the third row, yet first in the tab chain because it was created first.
    campoEnRejilla(datos, 2, 1, QStringLiteral("Nif"), vnif);
    campoEnRejilla(datos, 3, 0, QStringLiteral("E mail"), vemail);
    campoEnRejilla(datos, 3, 1, QStringLiteral("Precio/Hora"), vprech);
    campoEnRejilla(datos, 4, 0, QStringLiteral("Titulación"), vtitul);

    auto* pagina = new QVBoxLayout(p1);
    pagina->addLayout(datos);
    pagina->addWidget(grupoTelefonos(p1, vtelefono, vtelefono1, vfax));
    // Takes the spare height, so the rows stay together at the top of the page.
    pagina->addStretch(1);
    return p1;
}

QWidget* Tdlgprof::paginaObservaciones()
{
    p3 = new QWidget(this);
    p3->setObjectName(QStringLiteral("p3"));
    observ = new DbMemo(dm1()->dataSource(kFuente), QStringLiteral("NOTAS"), p3);
    observ->setObjectName(QStringLiteral("observ"));
    DBImage1 = new DbImage(dm1()->dataSource(kFuente), QStringLiteral("Foto"), p3);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setMinimumSize(160, 160);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    // With this policy Qt builds the context menu from the actions added to the widget, so no menu
    // code is needed.
    DBImage1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Owned by the picture, as is the next one, so both go away with it.
    auto* cargar = new QAction(QStringLiteral("Cargar imagen"), DBImage1);
    auto* eliminar = new QAction(QStringLiteral("Eliminar imagen"), DBImage1);
    DBImage1->addAction(cargar);
    DBImage1->addAction(eliminar);
    connect(cargar, &QAction::triggered, this, &Tdlgprof::babrirClick);
    connect(eliminar, &QAction::triggered, this, &Tdlgprof::bborrarClick);

    // Takes the method to run as a member pointer, so the three buttons differ only in name, text
    // and action.
    const auto boton = [this](const char* nombre, const QString& texto, void (Tdlgprof::*accion)()) {
        auto* b = new QPushButton(texto, p3);
        b->setObjectName(QString::fromLatin1(nombre));
        // Buttons in a QDialog are auto-default unless told otherwise, and Return on one of them
        // would then press it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, accion);
        return b;
    };
    bborrar = boton("bborrar", QStringLiteral("Borrar imagen"), &Tdlgprof::bborrarClick);
    babrir = boton("babrir", QStringLiteral("Cargar desde fichero"), &Tdlgprof::babrirClick);
    bpegar = boton("bpegar", QStringLiteral("Pegar"), &Tdlgprof::bpegarClick);

    auto* botones = new QVBoxLayout();
    botones->addWidget(DBImage1, 1);
    botones->addWidget(bborrar);
    botones->addWidget(babrir);
    botones->addWidget(bpegar);
    auto* pagina = new QHBoxLayout(p3);
    pagina->addWidget(observ, 1);
    pagina->addLayout(botones);
    return p3;
}

void Tdlgprof::babrirClick()
{
    QFileDialog elige(this, QStringLiteral("Cargar imagen"));
    elige.setFileMode(QFileDialog::ExistingFile);
    elige.setNameFilter(QStringLiteral("Imágenes (*.gif *.bmp *.ico *.png *.jpg *.jpeg)"));
    // Cancelling leaves the stored picture as it was.
    if (elige.exec() != QDialog::Accepted || elige.selectedFiles().isEmpty())
        return;
    // The name filter only narrows what the file dialog lists; whether the file is a usable
    // picture is settled by loading it.
    DBImage1->loadFromFile(elige.selectedFiles().constFirst());
}

// Clears at once, with no question to the user, from the button and the menu alike.
void Tdlgprof::bborrarClick() { DBImage1->clear(); }

void Tdlgprof::bpegarClick() { DBImage1->pasteFromClipboard(); }

void Tdlgprof::pc1Enter()
{
    // Anything other than p1 is taken to be the notes page. A third tab would need its own branch
    // here, or entering it would send the focus to observ.
    if (pc1->currentWidget() == p1)
        vnif->setFocus(Qt::TabFocusReason);
    else
        observ->setFocus(Qt::TabFocusReason);
}

void Tdlgprof::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Set after the base class has run, so the name has the focus whichever page is current.
    vnombre->setFocus(Qt::OtherFocusReason);
}

void Tdlgprof::focusAfterRefusal() { vnombre->setFocus(Qt::OtherFocusReason); }
