// The student list: letter tabs, delete password, card and contract, single receipt, filter,
// other-charges totals and picking.

#include "framework/filtro_registros.h"
#include "academic/ui/brwalum.h"
#include "framework/dialogo_filtro.h"
#include "academic/ui/dlgalum1.h"
#include "academic/ui/registro_academico.h"
#include "academic_fixture.h"
#include "data/ajustes_impresion.h"
#include "data/calc_rules.h"
#include "data/clave_borrado.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "printing/pdf_reader.h"
#include "printing/plantillas_por_defecto.h"
#include "receipts/ficha_recibo.h"
#include "receipts/generacion_recibos.h"
#include "receipts/recibo_generado.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace academico {
namespace {

// Common ground of the student list tests: the windows work on the shared alumnos dataset, while
// filas() reads the stored rows through a table of its own, so what is shown and what is saved can
// be checked separately.
class StudentBrowser : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        registerCalcRules();
        grant(1, "Alumnos", "VMFBI");
        // Reciboa and Recibo hold the last number used in each receipt series, so the next
        // receipts are 11 and 21. PROVINCIA and Curso supply defaults for new students.
        add(dm1()->dataset("params"),
            {{"NOMBRE", "ACADEMIA"}, {"PROVINCIA", "VALENCIA"}, {"Curso", "2024-25"}, {"Reciboa", 10}, {"Recibo", 20}});
    }

    engine::Table& alumnos() { return dm1()->dataset("alumnos"); }

    // `otros` is taken by value because the code and name are put in front of the caller's fields.
    void alumno(const QString& codigo, const QString& nombre, std::vector<std::pair<QString, QVariant>> otros = {}) {
        otros.insert(otros.begin(), {{"Codigo", codigo}, {"Nombre", nombre}});
        add(alumnos(), otros);
    }

    Tbrwalum* abre() {
        abrirbrowse<Tbrwalum>();
        Tbrwalum* w = openers_detail::abierta<Tbrwalum>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    static void pulsaPestana(Tbrwalum* w, const QString& texto) {
        // The whole text is compared, so "C" does not press "Ch". A missing tab fails the test
        // instead of leaving the list as it was unnoticed.
        for (int i = 0; i < w->TabSet1->count(); ++i)
            if (w->TabSet1->tabText(i) == texto) {
                QTest::mouseClick(w->TabSet1, Qt::LeftButton, {}, w->TabSet1->tabRect(i).center());
                return;
            }
        ADD_FAILURE() << "no hay pestaña " << texto.toStdString();
    }

    static constexpr int kNombres = 1; // the grid's column of Nombre

    // Column values of a course table in its primary order, read apart from the windows.
    QStringList filas(const QString& fichero, const QStringList& campos) {
        // A separate table keeps its own position, so reading the file does not move the current
        // student of an open list.
        engine::Table tabla(session.database(kAliasCurso), fichero);
        tabla.open();
        QStringList filas;
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            QStringList valores;
            for (const QString& campo : campos)
                valores << tabla.field(campo).asString();
            // An empty field leaves nothing between its bars, and rows compare as plain texts such
            // as "11 | 21".
            filas << valores.join(" | ");
        }
        return filas;
    }
};

TEST_F(StudentBrowser, EachPrintAndCopyCommandShowsAPictureOfWhatItDoes) {
    Tbrwalum* w = abre();
    // QIcon has no equality operator, so icons are compared as images drawn at one fixed size.
    const auto imagen = [](const QIcon& icono) { return icono.pixmap(24, 24).toImage(); };
    // Starts with the misleading pictures and grows with each command's own, so the one contains()
    // check below catches both a misleading picture and one shared by two commands.
    QList<QImage> vistas;
    for (QStyle::StandardPixmap engano : {QStyle::SP_DialogSaveButton, QStyle::SP_DriveFDIcon, QStyle::SP_FileDialogInfoView})
        vistas << imagen(w->style()->standardIcon(engano)); // a floppy says "save", an "i" says "information"
    for (QAction* orden : {w->copiar, w->irecibo, w->imprimirCarnet, w->prevision, w->prnc}) {
        const QImage propia = imagen(orden->icon());
        // Checked apart, because a command without an icon would give a null image.
        EXPECT_FALSE(propia.isNull()) << orden->text().toStdString();
        EXPECT_FALSE(vistas.contains(propia)) << orden->text().toStdString();
        vistas << propia;
    }
    EXPECT_TRUE(w->irecibo->toolTip().contains("se graba al aceptarlo")) << w->irecibo->toolTip().toStdString();
}

TEST_F(StudentBrowser, TheChAndLlTabsShowTheirNamesAndCAndLIncludeThem) {
    // The first five letters in capitals become the code (CHUEC for "chueca"), different for each
    // of these names. The one name in small letters shows that case does not affect the tabs or
    // the order.
    for (const char* nombre : {"CASTRO", "CHAVEZ", "CIRILO", "chueca", "DAVID", "LARA", "LLORENTE", "LUNA"})
        alumno(QString::fromLatin1(nombre).left(5).toUpper(), QString::fromLatin1(nombre));
    Tbrwalum* w = abre();
    const QStringList pestanas = pestanasLetra(Alfabeto::ConChYLl);
    for (int i = 0; i < pestanas.size(); ++i)
        EXPECT_EQ(w->TabSet1->tabText(i), pestanas[i]);
    // A letter ranges from itself to itself + "zzz" in the Spanish order of the names, so "C"
    // also holds the names in "Ch" and "L" those in "Ll".
    const std::pair<const char*, QStringList> casos[] = {
        {"Ch", {"CHAVEZ", "chueca"}},
        {"C", {"CASTRO", "CHAVEZ", "chueca", "CIRILO"}},
        {"Ll", {"LLORENTE"}},
        {"L", {"LARA", "LLORENTE", "LUNA"}},
        {"*", {"CASTRO", "CHAVEZ", "chueca", "CIRILO", "DAVID", "LARA", "LLORENTE", "LUNA"}},
    };
    for (const auto& [pestana, esperados] : casos) {
        SCOPED_TRACE(pestana);
        pulsaPestana(w, QString::fromLatin1(pestana));
        // Pressing a tab must leave the list ordered by name, "*" included; the expected lists
        // below depend on that order.
        EXPECT_EQ(w->table()->indexName(), "INOMBRE");
        EXPECT_EQ(columna(w->DBGrid1, kNombres), esperados);
    }
}

// One attempt at deleting a student: the rights of the user, the answer to the password prompt,
// and whether the student goes.
struct CasoBorrado {
    const char* nombre;
    const char* derechos;
    std::optional<PromptAnswer> clave; // nothing: no prompt expected
    bool borra;
};

// WithParamInterface adds parameters to a fixture that already derives from testing::Test.
class DeletingAStudent : public StudentBrowser, public testing::WithParamInterface<CasoBorrado> {};

TEST_P(DeletingAStudent, NeedsTheRightAndTheDeletePassword) {
    const CasoBorrado& caso = GetParam();
    ASSERT_TRUE(guardaclaveborrado("secreta"));
    alumno("00001", "ANA");
    alumno("00002", "LUIS");
    // Replaces the rights given in SetUp with those of the case, before the list opens.
    grant(1, "Alumnos", caso.derechos);
    Tbrwalum* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", "00002"));
    // Answers the confirmation. Without the right to delete that question never comes, and the
    // answer stays unused.
    user.service.queueAnswer(MessageButton::Yes);
    // Queued just where a prompt is due, and prompts() is checked in both branches, so an
    // unexpected prompt is noticed too.
    if (caso.clave)
        user.service.queuePromptAnswer(*caso.clave);
    const qsizetype antes = user.service.messages().size();
    w->borrar->trigger();
    // The list stands on 00002, so a deletion must take that one and leave 00001.
    const QStringList quedan = caso.borra ? QStringList{"00001"} : QStringList{"00001", "00002"};
    EXPECT_EQ(filas("alumnos.db", {"Codigo"}), quedan);
    if (caso.clave) {
        ASSERT_EQ(user.service.prompts().size(), 1);
        EXPECT_EQ(user.service.prompts().first().caption, "Contraseña");
        EXPECT_TRUE(user.service.prompts().first().password);
        // A wrong, empty or cancelled password is refused without a message of its own: the
        // confirmation is the only one in the four cases that prompt.
        EXPECT_EQ(mensajesDesde(antes), QStringList{"¿Seguro que quiere borrar el registro?"});
    } else {
        EXPECT_TRUE(user.service.prompts().isEmpty());
        // Without the right the refusal comes alone, with neither confirmation nor prompt.
        EXPECT_EQ(mensajesDesde(antes), QStringList{" Acceso denegado "});
    }
}

// "SECRETA" fails because the case of the password counts. The first member of PromptAnswer tells
// whether the prompt was accepted: the cancelled one carries the right password, so the text of a
// cancelled prompt must be ignored. The last argument names each test after its `nombre`, which
// therefore has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Alumnos, DeletingAStudent,
    testing::Values(CasoBorrado{"ConLaClave", "VMFBI", PromptAnswer{true, "secreta"}, true},
                    CasoBorrado{"ConOtraClave", "VMFBI", PromptAnswer{true, "SECRETA"}, false},
                    CasoBorrado{"SinClave", "VMFBI", PromptAnswer{true, ""}, false},
                    CasoBorrado{"CancelandoLaClave", "VMFBI", PromptAnswer{false, "secreta"}, false},
                    CasoBorrado{"SinDerechoB", "VMFI", std::nullopt, false}),
    [](const testing::TestParamInfo<CasoBorrado>& info) { return std::string(info.param.nombre); });

class StudentPrinting : public StudentBrowser {
protected:
    void SetUp() override {
        StudentBrowser::SetUp();
        inicializarrutas(root.path());
        // The settings are shared by the whole program, so they go back to their defaults lest an
        // earlier test change the printed pages.
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        // The names run opposite to the codes: 00001 is last by name and 00003 first. A print that
        // mixed up the two orders would show the wrong student. ZOE has Hms "H" and her hours in
        // Horas1, the others "M" and Horas.
        alumno("00001", "ZOE ALBA", {{"Hms", "H"}, {"Horas1", 3}, {"CIF", "11111111H"}});
        alumno("00002", "MARIO BRAVO", {{"Hms", "M"}, {"Horas", 12.5}, {"CIF", "22222222J"}});
        alumno("00003", "ANA CRUZ", {{"Hms", "M"}, {"Horas", 8}, {"CIF", "33333333P"}});
    }

    // Runs a print button of the window into a PDF; the text of its pages.
    PdfText imprime(Tbrwalum* w, QAction* boton) {
        const QString pdf = root.filePath("ficha.pdf");
        // Removes the PDF of an earlier call, so that the file existing afterwards proves this
        // command printed.
        QFile::remove(pdf);
        // The window's print step is replaced by an export to PDF. The path is captured by copy
        // because the window keeps the function after this method returns.
        w->imprimeInforme = [pdf](const printing::ImpresionPlantilla& peticion) {
            return printing::exportaPlantillaPdf(peticion, pdf);
        };
        boton->trigger();
        // With no file the result is an empty PdfText, whose page count is 0; the test without the
        // print right relies on that.
        return QFile::exists(pdf) ? readPdfText(pdf) : PdfText{};
    }
};

TEST_F(StudentPrinting, TheCardAndTheContractPrintTheCurrentStudentOfAListByName) {
    Tbrwalum* w = abre();
    w->seleccionaIndice(1); // "Nombre": ANA CRUZ, MARIO BRAVO, ZOE ALBA
    // "Horas:" is not part of "Horas Mensuales: 12,5", so its absence shows that the other form of
    // the hours was left out, and likewise "Mensuales" for ZOE.
    const struct {
        QAction* boton;
        const char* codigo;
        QStringList impresos;
        QStringList ausentes;
    } casos[] = {
        {w->imprimirCarnet, "00002", {"MARIO BRAVO", "00002", "Horas Mensuales: 12,5"}, {"ANA CRUZ", "ZOE ALBA", "Horas:"}},
        {w->imprimirCarnet, "00001", {"ZOE ALBA", "00001", "Horas: 3"}, {"ANA CRUZ", "MARIO BRAVO", "Mensuales"}},
        {w->prnc, "00002", {"MARIO BRAVO", "22222222J", "Horas Mensuales: 12,5"}, {"ANA CRUZ", "ZOE ALBA"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton->objectName().toStdString() + " " + caso.codigo);
        ASSERT_TRUE(w->table()->locate("Codigo", caso.codigo));
        const PdfText pdf = imprime(w, caso.boton);
        // One page means that one student was printed, not the three of the list.
        ASSERT_EQ(pdf.pageCount(), 1);
        for (const QString& texto : caso.impresos)
            EXPECT_TRUE(pdf.all().contains(texto)) << texto.toStdString();
        for (const QString& texto : caso.ausentes)
            EXPECT_FALSE(pdf.all().contains(texto)) << texto.toStdString();
        // The list shows everybody again, still by name.
        EXPECT_EQ(w->table()->indexName(), "INOMBRE");
        EXPECT_EQ(columna(w->DBGrid1, kNombres), (QStringList{"ANA CRUZ", "MARIO BRAVO", "ZOE ALBA"}));
    }
}

TEST_F(StudentPrinting, WithoutThePrintRightNothingPrints) {
    // The usual rights less the I, the one for printing; the list itself still opens and shows its
    // three students.
    grant(1, "Alumnos", "VMFB");
    Tbrwalum* w = abre();
    EXPECT_EQ(imprime(w, w->imprimirCarnet).pageCount(), 0);
    EXPECT_EQ(imprime(w, w->prnc).pageCount(), 0);
    EXPECT_EQ(columna(w->DBGrid1, kNombres).size(), 3);
}

// A bank student and a cash student, whose receipts go to series A, numbered by Reciboa, and
// series B, numbered by Recibo.
class SingleReceipt : public StudentBrowser {
protected:
    void SetUp() override {
        StudentBrowser::SetUp();
        // The two prices differ to tell the ways of paying apart: the bank student is charged Pd1,
        // 40, and not Pe1, 30.
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Pe1", 30}, {"Pd1", 40}});
        add(dm1()->dataset("acti"), {{"Codigo", "ING"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
        // Bank, monthly: 40 for the activity, the insurance (Seg "S") 6; the association fee is
        // not charged (Sc "N").
        alumno("00001", "ANA BANCO",
               {{"Activo", "S"}, {"Eb", "B"}, {"Diario", "M"}, {"Pc", 1}, {"Acti1", "ING"}, {"Prof", 7},
                {"Sc", "N"}, {"Cuotaampa", 9}, {"Seg", "S"}, {"Cuotaseguro", 6}});
        // Cash, other charges: 25.
        alumno("00002", "LUIS OTROS", {{"Activo", "S"}, {"Eb", "E"}, {"Diario", "O"}, {"Totalc", 25},
                                        {"Sc", "S"}, {"Cuotaampa", 9}});
        // The receipt record of the receipts windows, standing in: it sees the receipt the list
        // proposes and saves it pending as it comes, or drops it.
        ventanas::registra("Tdlgreci", [this] {
            engine::Table& recibos = dm1()->dataset("pena");
            // The list has to hand over the receipt as an appended row not yet posted; otherwise
            // cancelling it could not undo it.
            ASSERT_EQ(recibos.state(), engine::Cursor::State::Insert);
            QStringList valores;
            for (const char* campo : {"Serie", "Factura", "Cliente", "Nomcli", "Fechafra", "Vto", "Descripcion",
                                      "Total", "Pendiente", "Eb", "Diario", "Des1", "Prof", "Des01"})
                valores << recibos.field(QLatin1String(campo)).asString();
            propuestos << valores.join(" | ");
            // Cancelling the insert takes the place of the user closing the record without saving.
            if (!aceptar) {
                recibos.cancel();
                return;
            }
            FichaRecibo(recibos, dm1()->dataset("params")).graba(false, QDate::currentDate());
        });
    }

    void reciboDe(Tbrwalum* w, const QString& codigo, bool acepta = true) {
        ASSERT_TRUE(w->table()->locate("Codigo", codigo));
        // Set before the command is triggered, because the registered window reads it while the
        // command runs.
        aceptar = acepta;
        w->irecibo->trigger();
    }

    QStringList propuestos;
    bool aceptar = true;
};

TEST_F(SingleReceipt, ProposesTheStudentsReceiptWithTheNextNumberOfItsSeries) {
    // Receipts for both students are generated first, so the single ones must carry on from
    // numbers already advanced: 10 and 20 become 11 and 21.
    OpcionesRecibo opciones;
    opciones.fecha = QDate::currentDate();
    opciones.concepto = conceptoDelMes(opciones.fecha);
    opciones.detalle = DetalleRecibo::Todo;
    ASSERT_EQ(GeneracionRecibos(opciones).porAlumnos("00001", "00002").recibos, 2);
    ASSERT_EQ(filas("PARAMS.DB", {"Reciboa", "Recibo"}), QStringList{"11 | 21"});

    Tbrwalum* w = abre();
    ASSERT_TRUE(w->irecibo->isEnabled());
    // Dropped in the record: nothing written, no number spent.
    reciboDe(w, "00001", false);
    // The two rows are the generated receipts; the dropped proposal added none.
    EXPECT_EQ(filas("recibos.db", {"Factura"}).size(), 2);
    EXPECT_FALSE(dm1()->dataset("pena").isEditing());
    reciboDe(w, "00001");
    reciboDe(w, "00002");

    const QString mes = mesEnMayusculas(QDate::currentDate());
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    // Expected twice because the dropped proposal used up no number, so the next one is 12 again.
    // The total is 40 for the activity plus 6 of insurance.
    const QString ana = "A | 12 | 00001 | ANA BANCO | " + hoy + " |  | " + mes + " | 46 | 0 | B | M | INGLES | 7 | ";
    EXPECT_EQ(propuestos, (QStringList{ana, ana,
                                       "B | 22 | 00002 | LUIS OTROS | " + hoy + " |  | " + mes +
                                           " | 25 | 0 | E | D |  |  | "}));
    const QStringList campos{"Serie", "Factura", "Cliente", "Descripcion", "Total", "Eb", "Diario", "Des1", "Prof", "Enletra"};
    const QStringList recibos = filas("recibos.db", campos);
    // Two generated and two accepted; the new ones are at positions 2 and 3, since their numbers
    // come later in each series and the generated ones lead the list.
    ASSERT_EQ(recibos.size(), 4);
    EXPECT_EQ(recibos[2], "A | 12 | 00001 | " + mes + " | 46 | B | M | INGLES | 7 | " + ReciboGenerado::enLetras(46));
    EXPECT_EQ(recibos[3], "B | 22 | 00002 | " + mes + " | 25 | E | D |  |  | " + ReciboGenerado::enLetras(25));
    // One step in each series for the accepted receipts; the dropped one left the counters alone.
    EXPECT_EQ(filas("PARAMS.DB", {"Reciboa", "Recibo"}), QStringList{"12 | 22"});
    QStringList pendientes = filas("pendientea.DB", {"Serie", "Factura", "Cliente", "Pendiente"});
    // Sorted here so that the comparison does not depend on the order of that table.
    pendientes.sort();
    // The generated receipt of LUIS is 34, his 25 plus the association fee of 9, while the single
    // one proposed from the list is 25.
    EXPECT_EQ(pendientes, (QStringList{"A | 11 | 00001 | 46", "A | 12 | 00001 | 46", "B | 21 | 00002 | 34",
                                       "B | 22 | 00002 | 25"}));
    EXPECT_EQ(user.service.messages().size(), 0);
}

TEST_F(SingleReceipt, WithoutTheReceiptRecordTheCommandIsOffAndProposesNothing) {
    // Forgets the window registered in SetUp before the list opens, since the list offers the
    // command according to what is registered.
    ventanas::olvidaTodas();
    Tbrwalum* w = abre();
    EXPECT_FALSE(w->irecibo->isEnabled());
    // Triggering a disabled QAction does nothing, so the registered step would have no chance to
    // add to `propuestos`.
    reciboDe(w, "00001");
    EXPECT_EQ(propuestos, QStringList{});
    EXPECT_FALSE(dm1()->dataset("pena").isEditing());
}

// 00003 has an amount of 0 and 00004 none at all, to tell zero from empty. The names hold a quote,
// a percent sign and an underscore, which mean something in SQL.
class FilteringStudents : public StudentBrowser {
protected:
    void SetUp() override {
        StudentBrowser::SetUp();
        alumno("00001", "O'BRIEN", {{"Importe", 30}, {"Falta", QDate(2024, 9, 1)}});
        alumno("00002", "OLIVER", {{"Importe", 12.5}, {"Falta", QDate(2024, 10, 1)}});
        alumno("00003", "MARTA_50%", {{"Importe", 0}});
        alumno("00004", "MARTA 50");
    }

    QStringList codigos(const QVector<CriterioFiltro>& lineas, QString* error = nullptr) {
        QString motivo;
        engine::Database& curso = session.database(kAliasCurso);
        // No condition means the lines were refused, with the reason in `motivo`. The list then
        // holds the single text "error", which no student here has as a code.
        const std::optional<CondicionFiltro> condicion =
            condicionFiltro(curso.tableDef("alumnos.db"), lineas, curso.backend(), &motivo);
        if (error)
            *error = motivo;
        if (!condicion)
            return {"error"};
        QStringList lista = clavesFiltradas(curso, "alumnos.db", "Codigo", *condicion).values();
        // The keys come in no promised order, so they are sorted before comparing.
        lista.sort();
        return lista;
    }
};

TEST_F(FilteringStudents, TypedValuesAreComparedAsValuesNeverAsSql) {
    using L = QVector<CriterioFiltro>;
    // % is the one wildcard: "MARTA_%" finds 00003 but not "MARTA 50", so the underscore stands
    // for itself, and so does the backslash, which is why "MARTA_50\%" finds nothing. An empty
    // value with = finds the empty amount and not the 0, and <> 30 includes the empty one. In the
    // last two rows the final member joins the line to the one before: false requires both, so
    // "O%" below 20 leaves 00002; true accepts either, giving 00001 and 00004.
    const std::pair<L, QStringList> casos[] = {
        {{{"Nombre", "=", "o'brien"}}, {"00001"}},
        {{{"Nombre", "=", "x' OR '1'='1"}}, {}},
        {{{"Nombre", "=", "'); DELETE FROM alumnos; --"}}, {}},
        {{{"Nombre", "=", "O%"}}, {"00001", "00002"}},
        {{{"Nombre", "=", "o%"}}, {"00001", "00002"}}, // the case of letters does not count
        {{{"Nombre", "=", "MARTA_50\\%"}}, {}},
        {{{"Nombre", "=", "MARTA_%"}}, {"00003"}},
        {{{"Nombre", "<>", "OLIVER"}}, {"00001", "00003", "00004"}},
        {{{"Importe", ">", "12,5"}}, {"00001"}},
        {{{"Importe", "=", ""}}, {"00004"}},
        {{{"Importe", "<>", "30"}}, {"00002", "00003", "00004"}},
        {{{"Falta", ">=", "15/9/2024"}}, {"00002"}},
        {{{"Nombre", "=", "O%"}, {"Importe", "<", "20", false}}, {"00002"}},
        {{{"Nombre", "=", "MARTA 50"}, {"Importe", ">", "20", true}}, {"00001", "00004"}},
    };
    for (const auto& [lineas, esperados] : casos) {
        SCOPED_TRACE(lineas.first().valor.toStdString());
        EXPECT_EQ(codigos(lineas), esperados);
    }
    // The value with the DELETE text was searched for and not run: the four students are still
    // there.
    EXPECT_EQ(filas("alumnos.db", {"Codigo"}).size(), 4);

    // Lines that must be refused with a reason for the user, not merely find nothing: values that
    // do not fit the field, % where it has no meaning, and fields or operators that are not
    // accepted. The day 31/02 has the right form but does not exist.
    const std::pair<CriterioFiltro, const char*> rechazados[] = {
        {{"Importe", "=", "doce"}, "«doce» no es un número válido para Importe."},
        {{"Falta", "<", "31/02/2024"}, "«31/02/2024» no es una fecha válida para Falta (dd/mm/aaaa)."},
        {{"Nombre", "<", "O%"}, "El comodín % solo vale con = y <> (Nombre)."},
        {{"Importe", "=", "1%"}, "El comodín % solo vale en campos de texto (Importe)."},
        {{"Foto", "=", "x"}, "No se puede filtrar por el campo Foto."},
        {{"Nombre\" --", "=", "x"}, "No existe el campo Nombre\" --."},
        {{"Nombre", "LIKE", "x"}, "Condición no válida: LIKE."},
    };
    for (const auto& [linea, mensaje] : rechazados) {
        QString error;
        EXPECT_EQ(codigos({linea}, &error), QStringList{"error"}) << mensaje;
        EXPECT_EQ(error, QString::fromUtf8(mensaje));
    }
}

TEST_F(FilteringStudents, TheFilterDialogNarrowsTheListAndQuitarFiltroShowsEverybody) {
    Tbrwalum* w = abre();
    // Arms the step first and then opens the dialog, whose modal loop runs it; the call returns
    // with the dialog closed.
    const auto filtra = [&](std::function<void(DialogoFiltro&)> paso) {
        cuandoAbra<DialogoFiltro>(std::move(paso));
        w->filtro->trigger();
    };
    filtra([](DialogoFiltro& d) {
        d.lineas[0].campo->setCurrentText("Nombre");
        d.lineas[0].valor->setText("o'brien");
        d.aceptar->click();
    });
    EXPECT_EQ(columna(w->DBGrid1, kNombres), QStringList{"O'BRIEN"});
    EXPECT_EQ(w->windowTitle(), "Alumnos (filtrado)");

    // A value that is not a number for a number: said, and the filter in force stays.
    const qsizetype antes = user.service.messages().size();
    filtra([](DialogoFiltro& d) {
        // The dialog opens with the criteria in force, so the second line is added to the first.
        EXPECT_EQ(d.lineas[0].valor->text(), "o'brien");
        d.lineas[1].campo->setCurrentText("Importe");
        d.lineas[1].valor->setText("doce");
        d.aceptar->click();
        // A refused value keeps the dialog open for correction; it is left with Cancelar, which
        // must not touch the filter.
        EXPECT_TRUE(d.isVisible());
        d.cancelar->click();
    });
    EXPECT_EQ(mensajesDesde(antes), QStringList{"«doce» no es un número válido para Importe."});
    EXPECT_EQ(columna(w->DBGrid1, kNombres), QStringList{"O'BRIEN"});

    // A student edited so that it meets the filter shows up.
    engine::Table otro(session.database(kAliasCurso), "alumnos.db");
    // The change is made through another table, so the list does not see it until it is refreshed.
    otro.open();
    ASSERT_TRUE(otro.findKey({"00002"}));
    otro.edit();
    otro.field("Nombre").setValue("O'BRIEN");
    otro.post();
    w->table()->refresh();
    EXPECT_EQ(columna(w->DBGrid1, kNombres), (QStringList{"O'BRIEN", "O'BRIEN"}));

    filtra([](DialogoFiltro& d) { d.quitar->click(); });
    EXPECT_EQ(columna(w->DBGrid1, kNombres).size(), 4);
    EXPECT_EQ(w->windowTitle(), "Alumnos");
    EXPECT_TRUE(w->criteriosFiltro().isEmpty());

    // Closed with a filter and a letter in force, it leaves the shared student list whole.
    filtra([](DialogoFiltro& d) {
        d.lineas[0].campo->setCurrentText("Nombre");
        d.lineas[0].valor->setText("M%");
        d.aceptar->click();
    });
    // The letter adds a range on top of the filter; both let through the two MARTA students.
    pulsaPestana(w, "M");
    EXPECT_EQ(alumnos().recordCount(), 2);
    area->closeAllSubWindows();
    QApplication::processEvents();
    // alumnos() is the dataset the closed window was using, so a range or filter left on it would
    // reach whoever uses it next.
    EXPECT_FALSE(alumnos().hasRange());
    EXPECT_EQ(alumnos().recordCount(), 4);
}

TEST_F(StudentBrowser, CalcularCuotasFromTheThirdOfTenLeavesTheFirstTwoUnchanged) {
    engine::Table& lincon = dm1()->dataset("lincon");
    for (int n = 1; n <= 10; ++n) {
        // Padded with zeros to five places, 3 becoming "00003", so that the order of the codes as
        // text is also that of the numbers.
        const QString codigo = QString("%1").arg(n, 5, 10, QChar('0'));
        // 99 marks a total not recalculated: no student's lines add up to it.
        alumno(codigo, QString("ALUMNO %1").arg(n), {{"Diario", "O"}, {"Totalc", 99}});
        // Student n has n - 1 lines of 0.1 (none for the first): sums that need rounding.
        for (int linea = 1; linea < n; ++linea)
            add(lincon, {{"Codigo", codigo}, {"Descripcion", "COMEDOR"}, {"Total", 0.1}});
    }
    Tbrwalum* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", "00003"));
    // Goes from the current student to the last. 00002 has a line of 0.1 and still keeps its 99,
    // which shows that it was passed over and not just left without charges.
    w->bsumcuotas->trigger();
    EXPECT_EQ(filas("alumnos.db", {"Codigo", "Totalc"}),
              (QStringList{"00001 | 99", "00002 | 99", "00003 | 0.2", "00004 | 0.3", "00005 | 0.4", "00006 | 0.5",
                           "00007 | 0.6", "00008 | 0.7", "00009 | 0.8", "00010 | 0.9"}));
    // The command leaves the list on the last student it dealt with.
    EXPECT_EQ(w->table()->field("Codigo").asString(), "00010");
    // Stored rounded to cents: three lines of 0.1 add up to 0.30000000000000004.
    ASSERT_TRUE(alumnos().locate("Codigo", "00004"));
    EXPECT_EQ(alumnos().field("Totalc").asFloat(), 0.3);
}

TEST_F(StudentBrowser, CalcularCuotasWritesNoStudentWhenOneIsLockedElsewhere) {
    for (const char* codigo : {"00001", "00002", "00003"}) {
        // The stored total of 5 differs from the 1 that the lines add up to, so a student written
        // by mistake would show.
        alumno(codigo, QString("ALUMNO %1").arg(codigo), {{"Totalc", 5}});
        add(dm1()->dataset("lincon"), {{"Codigo", codigo}, {"Total", 1}});
    }
    // Another desktop is editing the last student.
    auto otroEscritorio = CourseFixture::otroEscritorio();
    engine::Table ajena(*otroEscritorio, "alumnos.db");
    ajena.open();
    // The locked student is the last one reached: the two before it could already have been
    // written, and their totals must still come out as 5.
    ASSERT_TRUE(ajena.findKey({"00003"}));
    // edit() is what takes the lock, and it is held until the cancel() at the end.
    ajena.edit();

    Tbrwalum* w = abre();
    w->table()->first();
    const qsizetype antes = user.service.messages().size();
    w->bsumcuotas->trigger();
    // The user is told once, not once for each student.
    EXPECT_EQ(mensajesDesde(antes).size(), 1);
    EXPECT_EQ(filas("alumnos.db", {"Totalc"}), (QStringList{"5", "5", "5"}));
    ajena.cancel();
}

TEST_F(StudentBrowser, ANewStudentStartsWithTheCompanyDefaults) {
    alumno("00001", "ANA");
    Tbrwalum* w = abre();
    QStringList valores;
    // The step can capture by reference because it runs inside trigger() below, while `valores` is
    // still alive.
    cuandoAbra<Tdlgalum1>([&](Tdlgalum1& d) {
        // Read while the dialog is open: rejecting it drops the new row and its defaults with it.
        for (const char* campo : {"Codigo", "Falta", "PROVINCIA", "PRB", "Curso1", "Pc", "Eb", "Diario", "Activo"})
            valores << alumnos().field(campo).asString();
        EXPECT_EQ(alumnos().state(), engine::Cursor::State::Insert);
        user.service.queueAnswer(MessageButton::Yes);
        d.reject();
    });
    w->nuevo->trigger();
    // The company's PROVINCIA fills both PROVINCIA and PRB, and its Curso goes to Curso1. The
    // code, Diario and Activo start empty for the user to fill in.
    EXPECT_EQ(valores, (QStringList{"", QDate::currentDate().toString("dd/MM/yyyy"), "VALENCIA", "VALENCIA", "2024-25",
                                    "1", "B", "", ""}));
    // The cancelled student was not stored.
    EXPECT_EQ(filas("alumnos.db", {"Codigo"}), QStringList{"00001"});
}

TEST_F(StudentBrowser, InPickModeTheTypedCodeIsFoundAsTextAndEnterPicksIt) {
    alumno("00012", "ANA");
    alumno("A101", "LUIS");
    alumno("B7", "EVA");
    // Cleared so that the code found at the end can only come from this pick.
    sesion().alumnoseleccionado.clear();
    // Armed before the window is asked for; the timer behind it waits for an event loop, which
    // here is that of the modal picker.
    cuandoAbra<Tbrwalum>([](Tbrwalum& w) {
        EXPECT_TRUE(w.modoSeleccion());
        // Index 0 is the order by code, the field the typed text is then looked up in.
        w.seleccionaIndice(0);
        // "a1" reaches A101: the beginning of the code is enough and the case of letters does not
        // count.
        QTest::keyClicks(w.clave, "a1");
        EXPECT_EQ(w.table()->field("Codigo").asString(), "A101");
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    });
    // As the other windows' pickers open it.
    registraVentanasAcademicas();
    EXPECT_TRUE(ventanas::abreSeleccion("Tbrwalum"));
    EXPECT_EQ(sesion().alumnoseleccionado, "A101");
}

TEST_F(StudentBrowser, CopiesTheContactLinesOfTheCurrentStudent) {
    alumno("00001", "ANA PEREZ",
           {{"CIF", "11111111H"}, {"DOMICILIO", "C/ MAYOR 1"}, {"CPOSTAL", "46001"}, {"POBLACION", "VALENCIA"},
            {"TELEFONO", "961111111"}});
    Tbrwalum* w = abre();
    w->copiar->trigger();
    // One field to a line with Windows line ends, and an empty line to close.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "ANA PEREZ\r\n11111111H\r\nC/ MAYOR 1\r\n46001\r\nVALENCIA\r\n961111111\r\n\r\n");
}

} // namespace
} // namespace academico
