/*
 * Edits the company parameters row together with the paper settings kept in the desktop's ini
 * file. A tree and a tab widget present the same five pages, and signals in both directions keep
 * them in step. FormShow loads the paper and makes sure the row is being edited; FormCloseQuery
 * checks the paper, closes the record and only then writes the ini file. The order of the pages is
 * shared by the tabs, the tree entries and the arrays in JvTreeView1Click.
 */
#include "shell/ui/empresadlg1.h"

#include "core/ini_file.h"
#include "core/message_service.h"
#include "data/ajustes_impresion.h"
#include "data/helpers_carpetas.h"
#include "data/modules.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Default for eligeImagen. It gives an empty string on cancel, which Cargaimagen1Click takes as no
// change.
QString eligeImagenConDialogo(QWidget *parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Cargar imagen"), dirimagenes(),
        QStringLiteral("Todas las imágenes (*.gif *.bmp *.ico *.emf *.wmf *.png *.jpg *.jpeg);;"
                       "Imágenes GIF (*.gif);;Mapas de bits (*.bmp);;Iconos (*.ico);;"
                       "Metarchivos mejorados (*.emf);;Metarchivos (*.wmf);;"
                       "Imágenes PNG (*.png);;Imágenes JPEG (*.jpg *.jpeg)"));
}

} // namespace

Tempresadlg1::Tempresadlg1(QWidget *parent)
    : TWndDatos(parent), eligeImagen(eligeImagenConDialogo),
      m_params(dm1()->dataset(QStringLiteral("params"))) {
    setWindowTitle(QStringLiteral(" Parametros empresa "));
    setTable(&m_params);

    JvTreeView1 = new QTreeWidget(this);
    JvTreeView1->setObjectName(QStringLiteral("JvTreeView1"));
    JvTreeView1->header()->hide();
    JvTreeView1->setRootIsDecorated(false);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    // Braced initialisers run from left to right, so the pages are built in this order and p1 to
    // p5 are set along the way. A page's place here becomes its tab index and its tree index, and
    // a new page also needs an entry in both arrays of JvTreeView1Click.
    const std::pair<QWidget *, QString> paginas[] = {
        {p1 = paginaDatosGenerales(), QStringLiteral(" Datos generales ")},
        {p2 = paginaContadores(), QStringLiteral(" Contadores ")},
        {p3 = paginaPlantillas(), QStringLiteral(" Plantillas ")},
        {p4 = paginaDatosBancarios(), QStringLiteral(" Datos bancarios ")},
        {p5 = paginaTiposIva(), QStringLiteral(" Tipos de Iva - Re ")},
    };
    int numero = 1;
    for (const auto &[pagina, titulo] : paginas) {
        pagina->setObjectName(QStringLiteral("p%1").arg(numero++));
        pc->addTab(pagina, titulo);
        new QTreeWidgetItem(JvTreeView1, {titulo});
    }
    JvTreeView1->setMaximumWidth(
        JvTreeView1->fontMetrics().horizontalAdvance(QStringLiteral(" Tipos de Iva - Re ")) + 24);
    connect(JvTreeView1, &QTreeWidget::itemClicked, this, &Tempresadlg1::JvTreeView1Click);
    // From the keyboard: the arrows show each entry's page, Enter goes into it; and the tree
    // follows the page whichever way it was chosen.
    connect(JvTreeView1, &QTreeWidget::itemActivated, this, &Tempresadlg1::JvTreeView1Click);
    // Only shows the page and leaves the focus in the tree, so the arrow keys can keep moving
    // through the entries. With no current item the index is -1 and nothing changes.
    connect(JvTreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (const int entrada = JvTreeView1->indexOfTopLevelItem(item); entrada >= 0)
            pc->setCurrentIndex(entrada);
    });
    // The two connections do not loop: choosing tree entry 2 selects tab 2, which asks for tree
    // entry 2 again, and selecting what is already current emits nothing.
    connect(pc, &QTabWidget::currentChanged, this,
            [this](int pagina) { JvTreeView1->setCurrentItem(JvTreeView1->topLevelItem(pagina)); });

    auto *fila = new QHBoxLayout();
    fila->addWidget(JvTreeView1);
    fila->addWidget(pc, 1);
    body()->addLayout(fila);

    // activated ignores changes made by code, so muestraPapel can set the combo without coming
    // back through papellClick.
    connect(papell, &QComboBox::activated, this, &Tempresadlg1::papellClick);
    connect(Cargaimagen1, &QAction::triggered, this, &Tempresadlg1::Cargaimagen1Click);
    connect(Eliminarimagen1, &QAction::triggered, this, &Tempresadlg1::Eliminarimagen1Click);
}

// Finds the edit by object name, so this depends on each one being named exactly after its field.
// Callers here use the result without a null test and need the pages to have created those edits.
DbEdit *Tempresadlg1::edit(const QString &campo) const {
    return findChild<DbEdit *>(campo);
}

void Tempresadlg1::showEvent(QShowEvent *event) {
    TWndDatos::showEvent(event);
    // Without this test, restoring a minimised window would return to the first page and replace
    // unsaved paper choices with the stored ones.
    if (!event->spontaneous())
        FormShow();
}

void Tempresadlg1::FormShow() {
    pc->setCurrentWidget(p1);
    JvTreeView1->setCurrentItem(JvTreeView1->topLevelItem(0));
    muestraPapel(PapelListados::lee(IniFile(ficheroIniEscritorio())));
    // Only a row at rest is put in edit; one already being edited or inserted is left as it is.
    if (m_params.state() == engine::Cursor::State::Browse)
        m_params.edit();
    edit(QStringLiteral("NOMBRE"))->setFocus(Qt::OtherFocusReason);
}

// A click or Enter goes further than moving through the tree: it also puts the focus inside the
// page.
void Tempresadlg1::JvTreeView1Click(QTreeWidgetItem *item) {
    QWidget *const paginas[] = {p1, p2, p3, p4, p5};
    const int entrada = JvTreeView1->indexOfTopLevelItem(item);
    if (entrada < 0)
        return;
    pc->setCurrentWidget(paginas[entrada]);
    // One focus target per page, in page order; entry 3, the bank details, goes to the grid
    // instead of an edit.
    QWidget *const foco[] = {edit(QStringLiteral("NOMBRE")), edit(QStringLiteral("Reciboa")),
                             edit(QStringLiteral("Precibo")), bancos, edit(QStringLiteral("IVAN"))};
    foco[entrada]->setFocus(Qt::OtherFocusReason);
}

// Returns the measures exactly as typed; FormCloseQuery checks them. The combo's index serves as
// the paper type, so its entries must follow the numbering of PapelListados.
PapelListados Tempresadlg1::papelElegido() const {
    return {papell->currentIndex(), anchol->text(), altol->text()};
}

void Tempresadlg1::muestraPapel(const PapelListados &papel) {
    papell->setCurrentIndex(papel.papel);
    anchol->setText(papel.ancho);
    altol->setText(papel.alto);
    // The measures can be typed only for the custom type; for the others they are shown but
    // disabled.
    const bool personalizado = papel.papel == PapelListados::Personalizado;
    anchol->setEnabled(personalizado);
    altol->setEnabled(personalizado);
}

void Tempresadlg1::papellClick(int papel) {
    // The combo has already changed when this runs, so papelElegido carries the new type with the
    // measures still on screen, and deTipo receives both.
    muestraPapel(PapelListados::deTipo(papel, papelElegido()));
    if (papel == PapelListados::Personalizado)
        anchol->setFocus(Qt::OtherFocusReason);
}

void Tempresadlg1::Cargaimagen1Click() {
    // An emptied eligeImagen counts as a cancelled choice; calling it would throw.
    const QString fichero = eligeImagen ? eligeImagen(this) : QString();
    if (!fichero.isEmpty())
        LOGO->loadFromFile(fichero); // it says "Error al cargar imagen" itself
}

void Tempresadlg1::Eliminarimagen1Click() {
    LOGO->clear();
}

bool Tempresadlg1::FormCloseQuery(bool aceptado) {
    // Leaving without accepting skips the paper check and does not write the ini file, so an
    // invalid measure cannot hold the user here.
    if (!aceptado)
        return cierraficha(false, m_params);
    // The paper first: a refusal after the post would leave the row saved and the dialog open.
    const PapelListados papel = papelElegido();
    if (!papel.valido()) {
        mensajeError(QStringLiteral("Ancho o alto de papel no válido"));
        return false;
    }
    // A refusal here leaves the ini file untouched, so the paper is not saved while the row is
    // still pending.
    if (!cierraficha(true, m_params))
        return false;
    // Read again now: the file may have changed since the dialog opened.
    IniFile ini(ficheroIniEscritorio());
    papel.guarda(ini, ajustesimpresion());
    ini.save();
    return true;
}

void Tempresadlg1::focusAfterRefusal() {
    // The page comes first because an edit on a hidden tab page could not take the focus at once.
    pc->setCurrentWidget(p1);
    JvTreeView1->setCurrentItem(JvTreeView1->topLevelItem(0));
    edit(QStringLiteral("NOMBRE"))->setFocus(Qt::OtherFocusReason);
}
