// The pages of the student dialog: administrative data with the fee terms, and the activities,
// daily lines, other charges and groups.

#include "academic/ui/dlgalum1.h"
#include "data/helpers_texto.h"

#include "academic/ui/panel_hermanos.h"
#include "academic/ui/selecciones.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/db_check_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "framework/db_radio_group.h"
#include "framework/table_model.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Data source name behind the student-bound controls built here; the grid on the "Otros" page is
// the exception and uses "dslincon".
const QString kFuente = QStringLiteral("dsalumnos");
// Shared by the money edits and the amount columns of the grid so that they all show alike; hours,
// days and codes are left without it.
const QString kImporte = QStringLiteral("#,0.00");

// Label and control pairs, two or more to a row.
class Rejilla {
public:
    // The grid layout starts with no parent, and this helper never deletes it. The caller must
    // hand layout() to a group box or to another layout, which then owns it; the helper itself can
    // go out of scope.
    explicit Rejilla(QWidget* padre) : m_padre(padre), m_layout(new QGridLayout()) {}
    // Each pair takes two grid columns, label then control, so a row of two pairs fills columns 0
    // to 3 and a row of one pair fills 0 and 1. Returning the object lets the rows be chained.
    Rejilla& fila(std::initializer_list<std::pair<QString, QWidget*>> pares)
    {
        int columna = 0;
        for (const auto& [texto, control] : pares) {
            m_layout->addWidget(new QLabel(texto, m_padre), m_fila, columna++);
            m_layout->addWidget(control, m_fila, columna++);
        }
        ++m_fila;
        return *this;
    }
    // The label goes in column 0 and the controls span the next ancho columns. With the default of
    // 3 they cover columns 1 to 3, which lines them up with a row of two pairs.
    Rejilla& filaLayout(const QString& texto, QLayout* controles, int ancho = 3)
    {
        m_layout->addWidget(new QLabel(texto, m_padre), m_fila, 0);
        m_layout->addLayout(controles, m_fila++, 1, 1, ancho);
        return *this;
    }
    // For adding cells that are not label and control pairs. Such additions do not move m_fila, so
    // the caller gives the row number and a later fila() could land on that same row.
    QGridLayout* layout() const { return m_layout; }

private:
    QWidget* m_padre;
    QGridLayout* m_layout;
    int m_fila = 0;
};

// Takes a layout that has no parent yet. Installing it on the box also moves the widgets it holds
// into the box, so it does not matter that they were created with the column as parent.
QGroupBox* grupo(const QString& titulo, QWidget* padre, QLayout* contenido)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setLayout(contenido);
    return g;
}

// A read-only edit showing a name beside its code.
DbEdit* soloLectura(DbEdit* e)
{
    // Read-only alone would still let the edit take the focus; NoFocus removes it from the Tab
    // order and from clicks. The same pointer comes back, so the call can wrap edit() in place.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A field of the student row from code rather than from its control; texts are cut to the field.
void ponCampoAlumno(const QString& campo, const QVariant& valor)
{
    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    // Buttons and search callbacks can arrive while the row is only being browsed, so it is put in
    // edit state first. A row already being edited is left as it is, with its pending changes.
    if (!alumnos.isEditing())
        alumnos.edit();
    engine::Field& field = alumnos.field(campo);
    // With a field size of 30, a text of 40 characters keeps its first 30. A size of 0 or less
    // means no cut, and values that are not strings, such as the 0 that clears a group, pass
    // unchanged.
    field.setValue(valor.typeId() == QMetaType::QString && field.size() > 0 ? QVariant(valor.toString().left(field.size()))
                                                                            : valor);
}

} // namespace

QWidget* Tdlgalum1::paginaAdministrativa()
{
    // p1 has to exist before the three columns are built, because each of their builders uses it
    // as the parent of its column.
    p1 = new QWidget(this);
    p1->setObjectName(QStringLiteral("p1"));
    auto* columnas = new QHBoxLayout(p1);
    // The stretch factors 3, 2 and 3 share out the width: of 800 free pixels the outer columns get
    // about 300 each and the middle one 200, as far as their minimum widths allow.
    columnas->addWidget(paginaContacto(), 3);
    columnas->addWidget(paginaTerminos(), 2);
    columnas->addWidget(paginaContratoYBanco(), 3);
    return p1;
}

QWidget* Tdlgalum1::paginaContacto()
{
    auto* columna = new QWidget(p1);
    vnombrepadres = edit("vnombrepadres", QStringLiteral("Nombrepadres"), true, columna);
    DbEdit* domicilio = edit("vdomicilio", QStringLiteral("DOMICILIO"), true, columna);
    DbEdit* cpostal = edit("vcpostal", QStringLiteral("CPOSTAL"), true, columna);
    DbEdit* poblacion = edit("vpoblacion", QStringLiteral("POBLACION"), true, columna);
    DbEdit* provincia = edit("vprovincia", QStringLiteral("PROVINCIA"), true, columna);
    // The mayusculas flag is off here, unlike in the postal fields above, so the address is not
    // put in capitals.
    DbEdit* email = edit("vemail", QStringLiteral("EMAIL"), false, columna);
    cpostal->setMaximumWidth(70);
    Rejilla contacto(columna);
    contacto.fila({{QStringLiteral("Nombre\npadres"), vnombrepadres}})
        .fila({{QStringLiteral("Dirección"), domicilio}})
        .filaLayout(QStringLiteral("D.Postal"), controlRow({cpostal, new QLabel(QStringLiteral("Población"), columna), poblacion}, poblacion))
        .fila({{QStringLiteral("Provincia"), provincia}})
        .fila({{QStringLiteral("E mail"), email}});
    Rejilla telefonos(columna);
    // The edits are created inside the call, yet in a fixed order: braced lists are evaluated left
    // to right, and the arguments of a chained call after the call before it. They are made as
    // TELEFONO, TELEFONO1, FAX, Telefono2, which is also how they read on screen.
    telefonos.fila({{QStringLiteral("Tel"), edit("vtelefono", QStringLiteral("TELEFONO"), true, columna)},
                    {QStringLiteral("Tel"), edit("vtelefono1", QStringLiteral("TELEFONO1"), true, columna)}})
        .fila({{QStringLiteral("Fax"), edit("vfax", QStringLiteral("FAX"), true, columna)},
               {QStringLiteral("Tel"), edit("vtelefono2", QStringLiteral("Telefono2"), true, columna)}});
    // The row number is fixed by hand: the five rows added above take 0 to 4, so the telephones go
    // in row 5, across the label and control columns. Adding a row to contacto means changing this
    // 5.
    contacto.layout()->addWidget(grupo(QStringLiteral(" Teléfonos "), columna, telefonos.layout()), 5, 0, 1, 2);

    auto* fecnac = new DbDateEdit(dm1()->dataSource(kFuente), QStringLiteral("Fecnac"), columna);
    fecnac->setObjectName(QStringLiteral("vfecnac"));
    fecnac->setMinimumWidth(110);
    auto* falta = new DbDateEdit(dm1()->dataSource(kFuente), QStringLiteral("Falta"), columna);
    falta->setObjectName(QStringLiteral("vfalta"));
    falta->setMinimumWidth(110);
    auto* activo = new DbCheckBox(QStringLiteral("Activo"), dm1()->dataSource(kFuente), QStringLiteral("Activo"), columna);
    activo->setObjectName(QStringLiteral("vactivo"));
    Rejilla otros(columna);
    // The tick carries its own caption, so its label is left blank; the blank label still fills
    // the label column and keeps the tick under the first date.
    otros.fila({{QStringLiteral("Fecha Nac."), fecnac}, {QStringLiteral("Fecha Alta"), falta}})
        .fila({{QStringLiteral(""), activo},
               {QStringLiteral("Antiguedad en centro"), edit("vanti", QStringLiteral("Anti"), false, columna)}});

    // Made in the order they show, which is the order Tab and Enter follow.
    DbEdit* nacionalidad = edit("vnacionalidad", QStringLiteral("Nacionalidad"), true, columna);
    DbEdit* nss = edit("vnss", QStringLiteral("Nss"), true, columna);
    DbEdit* colegio = edit("vcolegio", QStringLiteral("Colegio"), true, columna);
    DbEdit* curso = edit("vcurso", QStringLiteral("Curso"), true, columna);
    vprof = edit("vprof", QStringLiteral("Prof"), true, columna);
    // Bound to its own field, nprof, and not filled by the lookup below, which is given no
    // callback for a code found.
    DbEdit* nombreProfesor = soloLectura(edit("vnomprof", QStringLiteral("nprof"), false, columna));
    vprof->setMaximumWidth(60);
    auto* profesor = new CodeLookup(vprof, {&dm1()->dataset(QStringLiteral("prof")), QStringLiteral("Profesor"),
                                            QStringLiteral("codigo"), true, eligeProfesor});
    QToolButton* bprof = profesor->searchButton(columna);
    bprof->setObjectName(QStringLiteral("bprof"));
    bprof->setToolTip(QStringLiteral("Buscar profesor"));
    vcuentacon = edit("vcuentacon", QStringLiteral("CONTABLE"), false, columna);
    // Unlike the teacher lookup, this one gets no table to search in; what it has is the chooser
    // that its search button opens.
    auto* cuenta = new CodeLookup(vcuentacon, {nullptr, QString(), QString(), false, eleccion::cuentaContable});
    QToolButton* bcc = cuenta->searchButton(columna);
    bcc->setObjectName(QStringLiteral("bcc"));
    bcc->setToolTip(QStringLiteral("Buscar cuenta contable"));

    Rejilla escuela(columna);
    escuela.fila({{QStringLiteral("Nacionalidad"), nacionalidad}, {QStringLiteral("NASS"), nss}})
        .fila({{QStringLiteral("Colegio"), colegio}, {QStringLiteral("Curso"), curso}})
        .filaLayout(QStringLiteral("Prof"),
                    controlRow({vprof, bprof, nombreProfesor}, nombreProfesor))
        .filaLayout(QStringLiteral("Cta.Contable"), controlRow({vcuentacon, bcc}, vcuentacon));

    auto* layout = new QVBoxLayout(columna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grupo(QStringLiteral(" Datos de contacto "), columna, contacto.layout()));
    layout->addWidget(grupo(QStringLiteral(" Otros datos "), columna, otros.layout()));
    // This grid has no group box around it, so the column layout takes ownership of it directly.
    layout->addLayout(escuela.layout());
    // Takes the spare height, so the groups keep their natural size at the top when the dialog is
    // made taller.
    layout->addStretch(1);
    return columna;
}

QWidget* Tdlgalum1::paginaTerminos()
{
    auto* columna = new QWidget(p1);
    engine::DataSource* fuente = dm1()->dataSource(kFuente);

    vfpago = new DbRadioGroup(QStringLiteral(" Forma de pago "), fuente, QStringLiteral("Eb"), columna);
    vfpago->setObjectName(QStringLiteral("vfpago"));
    // The first text of each pair is the caption and the second is the value kept in Eb. Captions
    // can be reworded freely, but other values would no longer match the rows already stored.
    vfpago->setChoices({{QStringLiteral("Efectivo"), QStringLiteral("E")}, {QStringLiteral("Banco"), QStringLiteral("B")}});
    vfpago->setColumns(2);

    vpago = new DbRadioGroup(QStringLiteral(" Periodicidad pago "), fuente, QStringLiteral("Pc"), columna);
    vpago->setObjectName(QStringLiteral("vpago"));
    // The numbers are codes for the choices, not months: "Trimestral" happens to be 3, but
    // "Semestral" is 4 and "Anual" is 5. Code that needs the length of a period has to translate
    // them.
    vpago->setChoices({{QStringLiteral("Mensual"), 1}, {QStringLiteral("Bi Mensual"), 2}, {QStringLiteral("Trimestral"), 3},
                       {QStringLiteral("Semestral"), 4}, {QStringLiteral("Anual"), 5}, {QStringLiteral("Semanal"), 6}});
    vpago->setColumns(2);
    connect(vpago, &DbRadioGroup::choiceClicked, this, &Tdlgalum1::vpagoClick);

    auto* meses = new QGridLayout();
    // Each name serves three times: as the caption, as the field of the student row and, in lower
    // case after a "v", as the object name ("Oct" gives "voct"). Changing a caption here would
    // therefore also change the field it is bound to. The order is that of the school year, from
    // October.
    const QStringList nombres = {"Oct", "Nov", "Dic", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep"};
    vmeses = new QGroupBox(QStringLiteral(" Año escolar "), columna);
    vmeses->setObjectName(QStringLiteral("vmeses"));
    for (int i = 0; i < nombres.size(); ++i) {
        auto* mes = new DbCheckBox(nombres[i], fuente, nombres[i], vmeses);
        mes->setObjectName(QStringLiteral("v") + nombres[i].toLower());
        // Three months to a row: "Feb" is i = 4 and goes to row 1, column 1. The twelve fill four
        // rows.
        meses->addWidget(mes, i / 3, i % 3);
    }
    vmeses->setLayout(meses);

    // The field is called Diario but holds one of three letters, M, D or O. Each has its page
    // among the tabs that paginaActividades adds.
    sistemaacti = new DbRadioGroup(QStringLiteral(" Sistema actividades "), fuente, QStringLiteral("Diario"), columna);
    sistemaacti->setObjectName(QStringLiteral("sistemaacti"));
    sistemaacti->setChoices({{QStringLiteral("Mensual"), QStringLiteral("M")},
                             {QStringLiteral("Diario"), QStringLiteral("D")},
                             {QStringLiteral("Otro"), QStringLiteral("O")}});
    sistemaacti->setColumns(3);
    connect(sistemaacti, &DbRadioGroup::choiceClicked, this, &Tdlgalum1::sistemaactiClick);

    iva = new DbRadioGroup(QStringLiteral(" Tipo de Iva / Albaran hora  "), fuente, QStringLiteral("Iva"), columna);
    iva->setObjectName(QStringLiteral("iva"));
    // These values are text digits, whereas the periodicity choices above are integers.
    iva->setChoices({{QStringLiteral("Exento"), QStringLiteral("1")},
                     {QStringLiteral("General"), QStringLiteral("2")},
                     {QStringLiteral("Reducido"), QStringLiteral("3")}});
    iva->setColumns(3);

    // Row by row, each amount with its tick, in the order Tab follows.
    DbEdit* ampa = edit("vcuotaampa", QStringLiteral("Cuotaampa"), false, columna);
    ampa->setDisplayFormat(kImporte);
    auto* sc = new DbCheckBox(QStringLiteral("Cobrar"), fuente, QStringLiteral("Sc"), columna);
    sc->setObjectName(QStringLiteral("vsc"));
    DbEdit* seguro = edit("vcuotaseguro", QStringLiteral("Cuotaseguro"), false, columna);
    seguro->setDisplayFormat(kImporte);
    auto* seg = new DbCheckBox(QStringLiteral("Cobrar"), fuente, QStringLiteral("Seg"), columna);
    seg->setObjectName(QStringLiteral("vseg"));
    Rejilla apa(columna);
    // Each amount shares its row with the tick that follows it, Cuotaampa with Sc and Cuotaseguro
    // with Seg. The ticks have blank labels so that they line up in the fourth column.
    apa.fila({{QStringLiteral("Cuota anual"), ampa}, {QString(), sc}}).fila({{QStringLiteral("Seguro"), seguro}, {QString(), seg}});

    auto* layout = new QVBoxLayout(columna);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list type is spelled out because the elements are pointers to different classes,
    // DbRadioGroup and QGroupBox, from which the compiler could not deduce one type. The order of
    // the list is the order on screen.
    for (QWidget* g : std::initializer_list<QWidget*>{vfpago, vpago, vmeses, sistemaacti, iva})
        layout->addWidget(g);
    layout->addWidget(grupo(QStringLiteral(" Ampa / Apa "), columna, apa.layout()));
    layout->addStretch(1);
    return columna;
}

QWidget* Tdlgalum1::paginaContratoYBanco()
{
    auto* columna = new QWidget(p1);
    engine::DataSource* fuente = dm1()->dataSource(kFuente);

    auto* inicio = new DbDateEdit(fuente, QStringLiteral("Fechaini"), columna);
    inicio->setObjectName(QStringLiteral("vfechaini"));
    inicio->setMinimumWidth(110);
    auto* fin = new DbDateEdit(fuente, QStringLiteral("Fechafin"), columna);
    fin->setObjectName(QStringLiteral("vfechafin"));
    fin->setMinimumWidth(110);
    Rejilla contrato(columna);
    contrato.fila({{QStringLiteral("Fecha Inicio"), inicio}, {QStringLiteral("Fecha Final"), fin}})
        .fila({{QStringLiteral("Curso"), edit("vcurso1", QStringLiteral("Curso1"), true, columna)}})
        .fila({{QStringLiteral("Horas mensuales"), edit("vhoras", QStringLiteral("Horas"), false, columna)},
               {QStringLiteral("Horas semanales"), edit("vhoras1", QStringLiteral("Horas1"), false, columna)}});
    // Below the hours, and made after them so that Tab reaches it after them.
    auto* horas = new DbRadioGroup(QStringLiteral(" Sistema horas "), fuente, QStringLiteral("Hms"), columna);
    horas->setObjectName(QStringLiteral("vhms"));
    horas->setChoices({{QStringLiteral("Mensuales"), QStringLiteral("M")}, {QStringLiteral("Horas"), QStringLiteral("H")}});
    horas->setColumns(2);
    // Row 3 comes after the three rows added above, 0 to 2, and the group spans all four columns
    // of the rows with two pairs. A new row in contrato has to move it down.
    contrato.layout()->addWidget(horas, 3, 0, 1, 4);

    DbEdit* entidad = edit("ventidad", QStringLiteral("ENTIDAD"), false, columna);
    DbEdit* oficina = edit("voficina", QStringLiteral("OFICINA"), false, columna);
    DbEdit* dc = edit("vdc", QStringLiteral("DC"), false, columna);
    DbEdit* ccc = edit("vccc", QStringLiteral("CCC"), false, columna);
    vibann = edit("vibann", QStringLiteral("Ibann"), false, columna);
    // The account number is left out of this limit on purpose of width: it is the long value of
    // the group and shares its row with the short IBAN digits.
    for (DbEdit* e : {entidad, oficina, dc, vibann})
        e->setMaximumWidth(60);
    // boton() takes no parent, so the button is moved into this column right after it is made.
    chkiban = boton("chkiban", QStringLiteral("Comprobar IBAN"), QStyle::SP_DialogApplyButton, &Tdlgalum1::chkibanClick);
    chkiban->setParent(columna);
    // Reached with Tab and Enter after the IBAN digits it fills, like every field of the account.
    chkiban->setFocusPolicy(Qt::StrongFocus);
    Rejilla banco(columna);
    banco.filaLayout(QStringLiteral("Entidad"),
                     controlRow({entidad, new QLabel(QStringLiteral("Oficina"), columna), oficina,
                             new QLabel(QStringLiteral("DC"), columna), dc}))
        .filaLayout(QStringLiteral("Cuenta"), controlRow({ccc, new QLabel(QStringLiteral("Iban"), columna), vibann, chkiban}, ccc))
        .fila({{QStringLiteral("Nombre Ent."), edit("vnb", QStringLiteral("NB"), false, columna)}})
        .fila({{QStringLiteral("Dirección Ent."), edit("vdb", QStringLiteral("DB"), false, columna)}})
        .fila({{QStringLiteral("Población Ent."), edit("vpb", QStringLiteral("PB"), false, columna)}})
        .fila({{QStringLiteral("Titular cuenta"), edit("vtitular", QStringLiteral("Titularcta"), false, columna)}});

    entidadn = edit("entidadn", QStringLiteral("Entidadn"), false, columna);
    entidadn->setMaximumWidth(60);
    // Entidadn is a different field from the ENTIDAD of the student's own account above. This one
    // is looked up in bancosb by its entidad field, while the account's bank code has no lookup on
    // this page.
    auto* remesa = new CodeLookup(entidadn, {&dm1()->dataset(QStringLiteral("bancosb")), QStringLiteral("Entidad"),
                                             QStringLiteral("entidad"), false, eleccion::bancoRemesa});
    remesa->setMessage(QStringLiteral("Entidad no válida"));
    QToolButton* bentidadn = remesa->searchButton(columna);
    bentidadn->setObjectName(QStringLiteral("bentidadn"));
    bentidadn->setToolTip(QStringLiteral("Buscar entidad"));
    auto* filaRemesa = new QHBoxLayout();
    filaRemesa->addWidget(new QLabel(QStringLiteral("Entidad remesa"), columna));
    filaRemesa->addWidget(entidadn);
    filaRemesa->addWidget(bentidadn);
    // The stretch of 1 gives the name the width left over by the label, the code and the button.
    filaRemesa->addWidget(soloLectura(edit("vnentidad", QStringLiteral("nentidad"), false, columna)), 1);

    auto* layout = new QVBoxLayout(columna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grupo(QStringLiteral(" Contrato "), columna, contrato.layout()));
    hermanos = new PanelHermanos(columna);
    layout->addWidget(hermanos);
    layout->addWidget(grupo(QStringLiteral(" Datos bancarios alumno "), columna, banco.layout()));
    layout->addLayout(filaRemesa);
    layout->addStretch(1);
    return columna;
}

// The callback is optional: the monthly rows pass none, while the daily lines use it to copy data
// from the activity found. The lookup is returned so that the caller can take its search button
// and name it for the row.
CodeLookup* Tdlgalum1::busquedaActividad(DbEdit* codigo, std::function<void()> encontrada)
{
    auto* busqueda = new CodeLookup(codigo, {&dm1()->dataset(QStringLiteral("acti")), QStringLiteral("Actividad"),
                                             QStringLiteral("codigo"), false, eligeActividad, std::move(encontrada)});
    busqueda->setMessage(QStringLiteral("Actividad no válida"));
    return busqueda;
}

// Used by grupoDeFila for the monthly rows and the daily lines alike, so a change here reaches
// both pages.
CodeLookup* Tdlgalum1::busquedaGrupo(DbEdit* grupo)
{
    auto* busqueda = new CodeLookup(grupo, {&dm1()->dataset(QStringLiteral("grupos")), QStringLiteral("Grupo"),
                                            QStringLiteral("codigo"), true, eligeGrupo});
    return busqueda;
}

QWidget* Tdlgalum1::paginaActividades()
{
    p7 = new QWidget(this);
    p7->setObjectName(QStringLiteral("p7"));
    pc2 = new QTabWidget(p7);
    pc2->setObjectName(QStringLiteral("pc2"));
    // Keeps the Tab key from stopping on the tab bar, so it goes on through the fields, and the
    // arrow keys do not change page by accident.
    pc2->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The pages are created with the dialog as parent, and addTab moves them into the tab widget.
    // The order gives the indexes 0 "Mensual", 1 "Diario" and 2 "Otros", on which any selection by
    // index depends.
    pc2->addTab(paginaMensual(), QStringLiteral(" Mensual "));
    pc2->addTab(paginaDiaria(), QStringLiteral(" Diario "));
    pc2->addTab(paginaOtros(), QStringLiteral(" Otros "));
    (new QVBoxLayout(p7))->addWidget(pc2);
    return p7;
}

QHBoxLayout* Tdlgalum1::grupoDeFila(QWidget* pagina, const QString& nombreEdit, const QString& nombreBoton,
                                    const QString& campo, DbEdit*& destino)
{
    // The new edit is handed back through destino, which refers to an element of vgm or vgd.
    // qPrintable points into a temporary that lasts only for this statement, so edit() must use
    // the name before it returns and not keep the pointer.
    destino = edit(qPrintable(nombreEdit), campo, false, pagina);
    destino->setMaximumWidth(60);
    QToolButton* buscar = busquedaGrupo(destino)->searchButton(pagina);
    buscar->setObjectName(nombreBoton);
    buscar->setToolTip(QStringLiteral("Buscar grupo"));
    auto* suprimir = new QToolButton(pagina);
    // The clear button is named after its edit: "vgm3" gives "svgm3".
    suprimir->setObjectName(QStringLiteral("s") + nombreEdit);
    suprimir->setToolTip(QStringLiteral("Suprimir grupo"));
    suprimir->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    suprimir->setFocusPolicy(Qt::NoFocus);
    // The field name is captured by value because campo refers to a temporary of the caller, gone
    // long before a click. The click writes 0, meaning no group, to the field of the row rather
    // than to the edit.
    connect(suprimir, &QToolButton::clicked, this, [campo] { ponCampoAlumno(campo, 0); });
    return controlRow({destino, buscar, suprimir});
}

QWidget* Tdlgalum1::paginaMensual()
{
    p1a = new QWidget(this);
    p1a->setObjectName(QStringLiteral("p1a"));
    auto* filas = new QGridLayout();
    // These titles start in column 1, since column 0 holds the row labels: "Actividad" is over
    // column 1 and "Grupo" over column 4.
    const QStringList titulos = {"Actividad", "Descripción", "Dto", "Grupo"};
    for (int c = 0; c < titulos.size(); ++c)
        filas->addWidget(new QLabel(titulos[c], p1a), 0, c + 1);
    const QStringList rotulos = {"Lib", "Mat", "#1", "#2", "#3", "#4", "#5"};
    for (int i = 0; i < 7; ++i) {
        // One digit here, so the first row is "vacti1" on the field Acti1. The daily page uses two
        // digits, "vacti01" on Acti01, and that zero is all that tells the two sets of names and
        // fields apart.
        const QString n = QString::number(i + 1);
        vacti[i] = edit(qPrintable(QStringLiteral("vacti") + n), QStringLiteral("Acti") + n, true, p1a);
        vacti[i]->setMaximumWidth(70);
        QToolButton* buscar = busquedaActividad(vacti[i])->searchButton(p1a);
        buscar->setObjectName(QStringLiteral("bacti") + n);
        buscar->setToolTip(QStringLiteral("Buscar actividad"));
        DbEdit* dto = edit(qPrintable(QStringLiteral("vdto") + n), QStringLiteral("Dto") + n, false, p1a);
        dto->setDisplayFormat(kImporte);
        dto->setMaximumWidth(80);
        filas->addWidget(new QLabel(rotulos[i], p1a), i + 1, 0);
        filas->addLayout(controlRow({vacti[i], buscar}), i + 1, 1);
        filas->addWidget(soloLectura(edit(qPrintable(QStringLiteral("nacti") + n), QStringLiteral("nacti") + n, false, p1a)),
                         i + 1, 2);
        filas->addWidget(dto, i + 1, 3);
        // The rows "Lib" and "Mat" have no group, so the fourth column stays empty for them.
        if (i < 2)
            continue;
        // Group numbers lag two behind the activity numbers: i = 2 is activity 3, labelled "#1",
        // and gives g = 1, with "vgm1" on Nga1 kept in vgm[0]. The last row, i = 6, gives g = 5
        // and vgm[4].
        const int g = i - 1; // rows "#1" to "#5"
        filas->addLayout(grupoDeFila(p1a, QStringLiteral("vgm%1").arg(g), QStringLiteral("bg%1").arg(g),
                                     QStringLiteral("Nga%1").arg(g), vgm[g - 1]), i + 1, 4);
    }
    // Column 2 is the description; it takes the extra width while codes, discounts and groups stay
    // narrow.
    filas->setColumnStretch(2, 1);
    DbEdit* importeRecargo = edit("vrecargo", QStringLiteral("Recargo"), false, p1a);
    importeRecargo->setDisplayFormat(kImporte);
    importeRecargo->setMaximumWidth(100);
    Rejilla recargo(p1a);
    recargo.fila({{QStringLiteral("Recargo"), edit("vtxtrecar", QStringLiteral("Txtrecar"), true, p1a)},
                  {QStringLiteral("Importe"), importeRecargo}});
    auto* layout = new QVBoxLayout(p1a);
    layout->addLayout(filas);
    layout->addLayout(recargo.layout());
    layout->addStretch(1);
    return p1a;
}

QWidget* Tdlgalum1::paginaDiaria()
{
    p2m = new QWidget(this);
    p2m->setObjectName(QStringLiteral("p2m"));
    auto* filas = new QGridLayout(p2m);
    const QStringList titulos = {"Actividad", "Descripción", "Días", "Precio", "TOTAL", "Grupo"};
    for (int c = 0; c < titulos.size(); ++c)
        filas->addWidget(new QLabel(titulos[c], p2m), 0, c);
    // Taken as a pointer so that the callbacks below can copy it into their captures; a reference
    // to the table would not fit a capture by value. The table has to outlive the lookups.
    engine::Table* actividades = &dm1()->dataset(QStringLiteral("acti"));
    for (int i = 0; i < 9; ++i) {
        const QString n = dosCifras(i + 1);
        const QString campoPrecio = QStringLiteral("Pr") + n;
        const QString campoNombre = QStringLiteral("Nom") + n;
        vactid[i] = edit(qPrintable(QStringLiteral("vacti") + n), QStringLiteral("Acti") + n, true, p2m);
        vactid[i]->setMaximumWidth(70);
        // A daily line found takes the activity's name and its first cash price (0 without one).
        CodeLookup* lookup = busquedaActividad(vactid[i], [actividades, campoPrecio, campoNombre] {
            // Both values are read from the current row of the activities table, so the callback
            // relies on the lookup having placed it on the activity found. They are copied into
            // the student's row, where the user can then change them for this line alone.
            ponCampoAlumno(campoPrecio, actividades->field(QStringLiteral("pe1")).asFloat());
            ponCampoAlumno(campoNombre, actividades->field(QStringLiteral("Nombre")).asString());
        });
        QToolButton* buscar = lookup->searchButton(p2m);
        buscar->setObjectName(QStringLiteral("bacti") + n);
        buscar->setToolTip(QStringLiteral("Buscar actividad"));
        // Made in the order of the columns, which is the order Tab follows.
        DbEdit* nombre = edit(qPrintable(QStringLiteral("vnom") + n), campoNombre, true, p2m);
        DbEdit* dias = edit(qPrintable(QStringLiteral("vcant") + n), QStringLiteral("Cant") + n, false, p2m);
        DbEdit* precio = edit(qPrintable(QStringLiteral("vpr") + n), campoPrecio, false, p2m);
        precio->setDisplayFormat(kImporte);
        // The total is for display; the user changes it through the days and the price, not by
        // typing in it.
        DbEdit* total = soloLectura(edit(qPrintable(QStringLiteral("atotal") + n), QStringLiteral("atotal") + n, false, p2m));
        total->setDisplayFormat(kImporte);
        filas->addLayout(controlRow({vactid[i], buscar}), i + 1, 0);
        filas->addWidget(nombre, i + 1, 1);
        filas->addWidget(dias, i + 1, 2);
        filas->addWidget(precio, i + 1, 3);
        filas->addWidget(total, i + 1, 4);
        // The group names go without the leading zero used for the other fields of the line: with
        // i = 8 the activity is "vacti09" on Acti09 and the group "vgd9" on Ngd9, kept in vgd[8].
        filas->addLayout(grupoDeFila(p2m, QStringLiteral("vgd%1").arg(i + 1), QStringLiteral("bgd%1").arg(i + 1),
                                     QStringLiteral("Ngd%1").arg(i + 1), vgd[i]), i + 1, 5);
    }
    filas->setColumnStretch(1, 1);
    // Titles take row 0 and the lines rows 1 to 9, so row 10 is empty and absorbs the spare
    // height. With more lines this number has to grow too.
    filas->setRowStretch(10, 1);
    return p2m;
}

QWidget* Tdlgalum1::paginaOtros()
{
    p2o = new QWidget(this);
    p2o->setObjectName(QStringLiteral("p2o"));
    // Shows the lines of the dslincon source, a set of rows of its own, whereas the other two
    // pages edit numbered fields of the single student row.
    gridOtros = rejilla("gridOtros", QStringLiteral("dslincon"),
                        {{QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 320},
                         {QStringLiteral("Pvp"), QStringLiteral("Pvp"), 90, true, kImporte},
                         {QStringLiteral("Dto"), QStringLiteral("Dto"), 90, true, kImporte},
                         {QStringLiteral("Total"), QStringLiteral("Total"), 90, true, kImporte}});
    gridOtros->setParent(p2o);
    // Requests made in the grid run the same slots as the three buttons below, so both ways of
    // adding, changing or deleting a charge follow one path.
    connect(gridOtros, &DataGrid::openRequested, this, &Tdlgalum1::editarcClick);
    connect(gridOtros, &DataGrid::insertRequested, this, &Tdlgalum1::nuevocClick);
    connect(gridOtros, &DataGrid::deleteRequested, this, &Tdlgalum1::borrarcClick);
    // The navigator gets a function instead of a table, so the dataset is looked up when the
    // navigator asks for it and not when the page is built.
    auto* navegador = new DbNavigator([] { return &dm1()->dataset(QStringLiteral("lincon")); }, p2o);
    nuevoc = boton("nuevoc", QStringLiteral("Añadir cargo"), QStyle::SP_FileIcon, &Tdlgalum1::nuevocClick);
    editarc = boton("editarc", QStringLiteral("Modificar cargo"), QStyle::SP_FileDialogDetailedView, &Tdlgalum1::editarcClick);
    borrarc = boton("borrarc", QStringLiteral("Borrar cargos"), QStyle::SP_TrashIcon, &Tdlgalum1::borrarcClick);
    auto* barra = new QHBoxLayout();
    barra->addWidget(navegador);
    barra->addWidget(nuevoc);
    barra->addWidget(editarc);
    barra->addWidget(borrarc);
    barra->addStretch(1);
    auto* layout = new QVBoxLayout(p2o);
    layout->addWidget(gridOtros, 1);
    // Adding the bar to the page's layout also makes p2o the parent of the three buttons, which
    // boton() created without being told of this page.
    layout->addLayout(barra);
    return p2o;
}
