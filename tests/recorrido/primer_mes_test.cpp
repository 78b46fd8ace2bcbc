// The first month of a new clerk, typed from the keyboard alone through the whole program started
// as its main starts it: the first login on an empty data root, a course, the academy's bank, a
// price list and an activity, a student who pays by bank, the month's receipts and the remittance
// with its bank file, which the receipts tests' own reader then reads. The same walk again on a
// desktop whose language is "C": Qt's own dialogs and calendars still speak Spanish.

#include "../receipts/sepa_lector.h"
#include "programa.h"
#include "support/gui_application.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "teclista.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QToolButton>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The variable that tells a walk's own process which language it runs under.
constexpr char kIdiomaDelRecorrido[] = "PUMBREL_RECORRIDO_IDIOMA";

class PrimerMes : public testing::TestWithParam<const char*> {
protected:
    // Runs this same test in a process of its own whose desktop speaks `idioma`; its report
    // becomes this test's.
    void enProcesoPropio(const QByteArray& idioma) {
        const testing::TestInfo* prueba = testing::UnitTest::GetInstance()->current_test_info();
        const QString filtro = QStringLiteral("--gtest_filter=%1.%2").arg(prueba->test_suite_name(), prueba->name());
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(kIdiomaDelRecorrido, idioma);
        entorno.insert("LANG", idioma);
        entorno.insert("LC_ALL", idioma);
        entorno.insert("LANGUAGE", idioma);
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {filtro});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        const bool acabado = hijo.waitForFinished(300000);
        if (!acabado)
            hijo.kill();
        const QString salida = QString::fromUtf8(hijo.readAll());
        EXPECT_TRUE(acabado && hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
    }

    TempFolder carpeta;
};

// The text of the message box in front.
QString textoDelMensaje()
{
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return caja ? caja->text() : QString();
}

// The text of each button of the message box in front.
QStringList botonesDelMensaje()
{
    QStringList textos;
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        for (QAbstractButton* boton : caja->buttons())
            textos << boton->text().remove(QLatin1Char('&'));
    return textos;
}

// The text of the edit or label of that name in the window in front.
QString textoDe(const char* nombre)
{
    QWidget* delante = Teclista::ventanaDelante();
    if (!delante)
        return {};
    if (auto* edit = delante->findChild<QLineEdit*>(QString::fromLatin1(nombre)))
        return edit->text();
    if (auto* etiqueta = delante->findChild<QLabel*>(QString::fromLatin1(nombre)))
        return etiqueta->text();
    return {};
}

// Whether the radio button or check box of that caption in the window in front is checked.
bool marcado(const char* texto)
{
    QWidget* delante = Teclista::ventanaDelante();
    if (!delante)
        return false;
    for (QAbstractButton* boton : delante->findChildren<QAbstractButton*>())
        if (boton->text() == QString::fromUtf8(texto) && boton->isVisible())
            return boton->isChecked();
    return false;
}

// The calendar a date edit has open, or nullptr.
QWidget* calendarioAbierto()
{
    QWidget* menu = QApplication::activePopupWidget();
    return menu ? menu->findChild<QCalendarWidget*>() : nullptr;
}

// From a main-menu item to the record dialog of a new row: the list opens on its search box,
// Enter goes to its grid, "+" adds a row.
void fichaNueva(Teclista& t, const QString& opcion, const QString& lista, const QString& ficha)
{
    t.menu(QStringLiteral("Ficheros"), opcion);
    t.esperaVentana(lista, QStringLiteral("clave"));
    t.pulsa(Qt::Key_Return);
    t.esperaFoco(QStringLiteral("DBGrid1"));
    t.teclea(QStringLiteral("+"));
    t.esperaVentana(ficha, QStringLiteral("vcodigo"));
}

// The record dialog accepted, back on its list, and the list closed with Esc.
void aceptaYCierraLista(Teclista& t, const QString& lista)
{
    t.tabulaHasta(QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
    t.esperaVentana(lista, QStringLiteral("DBGrid1"));
    t.pulsa(Qt::Key_Escape);
    t.espera(QStringLiteral("la lista cerrada: ") + lista, [lista] { return Teclista::tituloDelante() != lista; });
}

// The rest of an account after its entity (branch, check digits, number), typed with Enter; then
// the IBAN digits left empty and "Comprobar IBAN" pressed with Enter, which fills them; Tab goes on.
void cuentaYSuIban(Teclista& t, const QStringList& partes, const char* campoIban, const QString& digitos)
{
    t.rellenaCampos(partes);
    t.esperaFoco(QString::fromLatin1(campoIban));
    t.pulsa(Qt::Key_Return);
    t.esperaFoco(QStringLiteral("chkiban"));
    t.pulsa(Qt::Key_Return);
    t.espera(QStringLiteral("los dígitos del IBAN"), [campoIban, digitos] { return textoDe(campoIban) == digitos; });
    t.pulsa(Qt::Key_Tab);
}

// The first login on an empty data root: ADMIN with an empty password, two Enters.
void primerAcceso(Teclista& t)
{
    t.esperaVentana(QStringLiteral("Pumbrel. Control de acceso a la aplicación."), QStringLiteral("usuario"));
    t.pulsa(Qt::Key_Return, Qt::NoModifier, 2);
}

// A course, created and selected in the course selector.
void cursoNuevo(Teclista& t)
{
    t.esperaVentana(QStringLiteral("Pumbrel 2014"), QStringLiteral("DataGrid"));
    t.teclea(QStringLiteral("+"));
    t.esperaVentana(QStringLiteral("Crear nuevo curso"), QStringLiteral("DBEdit1"));
    t.rellenaCampos({"2026", "CURSO 2026-2027", "2026"});
    t.esperaFoco(QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
    t.esperaVentana(QStringLiteral("Pumbrel 2014"), QStringLiteral("DataGrid"));
    t.pulsa(Qt::Key_Return);
    t.espera(QStringLiteral("el curso en el título"), [] {
        return Teclista::tituloDelante() == QStringLiteral("Pumbrel 2014 - Gestión de academias [2026 CURSO 2026-2027]");
    });
}

// The academy: its name and address, and its bank on the page " Datos bancarios ".
void datosDeLaAcademia(Teclista& t)
{
    t.menu(QStringLiteral("Ficheros"), QStringLiteral("Parametros"));
    t.esperaVentana(QStringLiteral(" Parametros empresa "), QStringLiteral("NOMBRE"));
    t.rellenaCampos({"ACADEMIA SOL", "ACADEMIA SOL SL", "B85626240", "CALLE MAYOR 1", "MADRID", "28001", "MADRID"});
    t.esperaFoco(QStringLiteral("EMAIL"));
    t.pulsa(Qt::Key_Tab, Qt::ControlModifier, 3);
    t.esperaFoco(QStringLiteral("bancos"));
    t.teclea(QStringLiteral("+"));
    t.esperaVentana(QStringLiteral("Entidades bancarias"), QStringLiteral("Entidad"));
    t.rellenaCampos({"2100", "CAIXABANK"});
    cuentaYSuIban(t, {QStringLiteral("0418"), QStringLiteral("45"), QStringLiteral("0200051332")}, "Iban", QStringLiteral("91"));
    t.esperaFoco(QStringLiteral("Titular"));
    t.rellenaCampos({"ACADEMIA SOL SL", "B85626240", "000", "000"});
    t.esperaFoco(QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
    t.esperaVentana(QStringLiteral(" Parametros empresa "), QStringLiteral("bancos"));
    t.tabulaHasta(QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
}

// A price list and an activity that charges it.
void precioYActividad(Teclista& t)
{
    fichaNueva(t, QStringLiteral("Precios"), QStringLiteral("Precios actividades"), QStringLiteral("Precios actividades"));
    t.rellenaCampos({"1", "MENSUAL"});
    t.esperaFoco(QStringLiteral("Pe1"));
    t.rellena(QStringLiteral("28,50"));
    t.pulsa(Qt::Key_Return, Qt::NoModifier, 5);
    t.esperaFoco(QStringLiteral("Pd1"));
    t.rellena(QStringLiteral("27,50"));
    aceptaYCierraLista(t, QStringLiteral("Precios actividades"));

    fichaNueva(t, QStringLiteral("Actividades"), QStringLiteral("Actividades - Clases"), QStringLiteral("Actividades - Clases"));
    t.rellenaCampos({"ING", "INGLES"});
    t.esperaFoco(QStringLiteral("vacti1"));
    t.pulsa(Qt::Key_Return, Qt::NoModifier, 2);
    t.esperaFoco(QStringLiteral("vprecio"));
    t.rellena(QStringLiteral("1"));
    t.esperaFoco(QStringLiteral("vdurac"));
    t.mira(QStringLiteral("el precio domiciliado de la lista"), [] { EXPECT_EQ(textoDe("pd1"), QStringLiteral("27,50")); });
    aceptaYCierraLista(t, QStringLiteral("Actividades - Clases"));
}

// A student who pays the activity by bank, collected through the academy's bank.
void alumnoQuePagaPorBanco(Teclista& t)
{
    fichaNueva(t, QStringLiteral("Alumnos"), QStringLiteral("Alumnos"), QStringLiteral("Alumnos"));
    t.rellenaCampos({"1", "GARCIA LOPEZ ANA", ""});
    t.esperaFoco(QStringLiteral("vnombrepadres"));
    t.rellenaCampos({"JUAN GARCIA", "CALLE DEL SOL, 3", "28002", "MADRID"});
    t.pasaPor({"vprovincia", "vemail", "vtelefono", "vtelefono1", "vfax", "vtelefono2", "vfecnac", "vfalta"});
    t.esperaFoco(QStringLiteral("vactivo"));
    t.teclea(QStringLiteral(" "));
    t.pasaPor({"vactivo", "vanti", "vnacionalidad", "vnss", "vcolegio", "vcurso", "vprof", "vcuentacon", "Efectivo"});
    t.mira(QStringLiteral("la forma de pago"), [] { EXPECT_TRUE(marcado("Banco")); });
    // The periodicity chosen, which ticks the months it charges, and the monthly fee system.
    t.esperaFoco(QStringLiteral("Mensual"));
    t.teclea(QStringLiteral(" "));
    t.pasaPor({"Mensual", "voct", "vnov", "vdic", "vene", "vfeb", "vmar", "vabr", "vmay", "vjun", "vjul", "vago", "vsep"});
    t.esperaFoco(QStringLiteral("Mensual"));
    t.teclea(QStringLiteral(" "));
    t.pasaPor({"Mensual", "Exento", "vcuotaampa", "vsc", "vcuotaseguro", "vseg", "vfechaini", "vfechafin", "vcurso1",
               "vhoras", "vhoras1", "Mensuales"});
    t.esperaFoco(QStringLiteral("ventidad"));
    t.rellena(QStringLiteral("0049"));
    cuentaYSuIban(t, {QStringLiteral("1500"), QStringLiteral("03"), QStringLiteral("2710123456")}, "vibann", QStringLiteral("06"));
    t.esperaFoco(QStringLiteral("vnb"));
    t.rellena(QStringLiteral("BANCO SANTANDER"));
    t.pasaPor({"vdb", "vpb"});
    t.esperaFoco(QStringLiteral("vtitular"));
    t.rellena(QStringLiteral("JUAN GARCIA PEREZ"));
    t.esperaFoco(QStringLiteral("entidadn"));
    t.teclea(QStringLiteral("2100"));
    t.pulsa(Qt::Key_Tab, Qt::ControlModifier, 4);
    t.esperaFoco(QStringLiteral("vacti1"));
    t.mira(QStringLiteral("el banco que cobra al alumno"), [] { EXPECT_EQ(textoDe("vnentidad"), QStringLiteral("CAIXABANK")); });
    t.pasaPor({"vacti1", "vdto1", "vacti2", "vdto2"});
    t.esperaFoco(QStringLiteral("vacti3"));
    t.rellena(QStringLiteral("ING"));
    t.esperaFoco(QStringLiteral("vdto3"));
    t.mira(QStringLiteral("la actividad y la cuota"), [] {
        EXPECT_EQ(textoDe("nacti3"), QStringLiteral("INGLES"));
        EXPECT_EQ(textoDe("vcuota"), QStringLiteral("27,50"));
    });
    aceptaYCierraLista(t, QStringLiteral("Alumnos"));
}

// The month's receipts.
void recibosDelMes(Teclista& t)
{
    t.menu(QStringLiteral("Cobros alumnos"), QStringLiteral("Generar recibos caja/banco"));
    t.esperaVentana(QStringLiteral("Generar recibos efectivo / domiciliados"), QStringLiteral("mcsoc1"));
    t.mira(QStringLiteral("el alumno desde y hasta"), [] {
        EXPECT_EQ(textoDe("mcsoc1"), QStringLiteral("1"));
        EXPECT_EQ(textoDe("mnsoc2"), QStringLiteral("GARCIA LOPEZ ANA"));
    });
    t.pulsa(Qt::Key_Return);
    t.esperaFoco(QStringLiteral("mcsoc2"));
    t.pulsa(Qt::Key_Return);
    t.esperaFoco(QStringLiteral("mgenerar"));
    t.pulsa(Qt::Key_Return);
    t.responde(QStringLiteral("Aceptar"));
    t.esperaVentana(QStringLiteral("Generar recibos efectivo / domiciliados"), QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
}

// The remittance of the academy's bank, with its file.
void remesaConSuFichero(Teclista& t)
{
    t.menu(QStringLiteral("Cobros alumnos"), QStringLiteral("Preparar remesa domiciliaciones"));
    t.esperaVentana(QStringLiteral("Remesa soporte magnético"), QStringLiteral("buscarentidad"));
    t.pulsa(Qt::Key_Return);
    t.esperaVentana(QStringLiteral("Entidades bancarias"), QStringLiteral("clave"));
    t.pulsa(Qt::Key_Return);
    t.esperaFoco(QStringLiteral("DBGrid1"));
    t.pulsa(Qt::Key_Return);
    t.esperaVentana(QStringLiteral("Remesa soporte magnético"), QStringLiteral("buscarentidad"));
    t.mira(QStringLiteral("el banco elegido"), [] { EXPECT_EQ(textoDe("nomentidad"), QStringLiteral("CAIXABANK")); });
    // The calendar of the debit date, opened from the keyboard, names the months in Spanish.
    t.tabulaHasta(QStringLiteral("fechacargo"));
    t.pulsa(Qt::Key_F4);
    t.espera(QStringLiteral("el calendario"), [] { return qobject_cast<QCalendarWidget*>(calendarioAbierto()) != nullptr; });
    t.mira(QStringLiteral("el mes del calendario"), [] {
        auto* mes = calendarioAbierto()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(mes, nullptr);
        EXPECT_EQ(mes->text(), QLocale(QLocale::Spanish, QLocale::Spain).standaloneMonthName(QDate::currentDate().month()));
        EXPECT_NE(mes->text(), QLocale(QLocale::English).standaloneMonthName(QDate::currentDate().month()));
        EXPECT_EQ(qobject_cast<QCalendarWidget*>(calendarioAbierto())->firstDayOfWeek(), Qt::Monday);
    });
    t.pulsa(Qt::Key_Escape);
    t.esperaVentana(QStringLiteral("Remesa soporte magnético"), QStringLiteral("fechacargo"));
    t.tabulaHasta(QStringLiteral("impresion"));
    t.teclea(QStringLiteral(" "));
    t.tabulaHasta(QStringLiteral("DBGrid1"));
    t.teclea(QStringLiteral("*"));
    t.espera(QStringLiteral("el total de la remesa"), [] { return textoDe("totalremesa") == QStringLiteral("27,50"); });
    t.mira(QStringLiteral("las casillas"), [] {
        EXPECT_FALSE(marcado("Impresión remesa"));
        EXPECT_TRUE(marcado("Marcar"));
    });
    t.tabulaHasta(QStringLiteral("aceptar"));
    t.pulsa(Qt::Key_Return);
    // The debit date is today: a confirmation, in Spanish.
    t.espera(QStringLiteral("la pregunta por la fecha de cargo"), [] { return !botonesDelMensaje().isEmpty(); });
    t.mira(QStringLiteral("los botones de la pregunta"), [] {
        EXPECT_EQ(botonesDelMensaje(), (QStringList{QStringLiteral("Sí"), QStringLiteral("No")}));
    });
    t.responde(QStringLiteral("Sí"));
    t.espera(QStringLiteral("el aviso de la remesa hecha"), [] { return textoDelMensaje().startsWith(QStringLiteral("Remesa generada")); });
    t.mira(QStringLiteral("el aviso de la remesa hecha"), [] {
        EXPECT_TRUE(textoDelMensaje().startsWith(QStringLiteral("Remesa generada: 1 recibo por 27,50 euros"))) << textoDelMensaje().toStdString();
    });
    t.responde(QStringLiteral("Aceptar"));
    t.espera(QStringLiteral("la remesa cerrada"), [] { return QApplication::activeModalWidget() == nullptr; });
}

// The end of the day: the program closed, after its question.
void finDelDia(Teclista& t)
{
    t.menu(QStringLiteral("Ficheros"), QStringLiteral("Finalizar"));
    t.espera(QStringLiteral("la pregunta de salida"), [] { return botonesDelMensaje().size() == 2; });
    t.mira(QStringLiteral("los botones de la pregunta"), [] {
        EXPECT_EQ(botonesDelMensaje(), (QStringList{QStringLiteral("Sí"), QStringLiteral("No")}));
    });
    t.responde(QStringLiteral("Sí"));
}

TEST_P(PrimerMes, DelPrimerAccesoALaRemesaSoloConElTeclado) {
    const QByteArray idioma = GetParam();
    if (qgetenv(kIdiomaDelRecorrido) != idioma)
        return enProcesoPropio(idioma);

    ScopedEnvironment datos{"PUMBREL_DIR", carpeta.filePath("datos")};
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", carpeta.filePath("config")};
    ScopedEnvironment temporal{"PUMBREL_TEMP_DIR", carpeta.filePath("usuario")};
    ScopedEnvironment sesion{"XDG_RUNTIME_DIR", carpeta.path()};
    guiApplication();
    QApplication::setApplicationName(QStringLiteral("Pumbrel"));

    Teclista t;
    for (auto pasos : {primerAcceso, cursoNuevo, datosDeLaAcademia, precioYActividad, alumnoQuePagaPorBanco, recibosDelMes,
                       remesaConSuFichero, finDelDia})
        pasos(t);
    t.empieza();
    const int salida = ejecutaPumbrel();
    EXPECT_TRUE(t.terminado());
    EXPECT_EQ(salida, 0);

    // The bank file, read by the receipts tests' own reader.
    const QFileInfoList ficheros = QDir(carpeta.filePath("datos/remesas")).entryInfoList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_TRUE(ficheros.first().fileName().startsWith(QStringLiteral("pumbrel_2014_")));
    QFile fichero(ficheros.first().filePath());
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const FicheroSepaLeido leido = leeFicheroSepa(fichero.readAll());
    EXPECT_TRUE(leido.defectos.isEmpty()) << leido.defectos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(identificadorAcreedorValido(leido.identificadorAcreedor)) << leido.identificadorAcreedor.toStdString();
    EXPECT_EQ(leido.nombreAcreedor, QStringLiteral("ACADEMIA SOL SL"));
    EXPECT_EQ(leido.ibanAcreedor, QStringLiteral("ES9121000418450200051332"));
    EXPECT_EQ(leido.direccionAcreedor2, QStringLiteral("28001 MADRID"));
    ASSERT_EQ(leido.adeudos.size(), 1);
    const Adeudo03Leido& adeudo = leido.adeudos.first();
    EXPECT_EQ(adeudo.importe, 2750);
    EXPECT_EQ(adeudo.iban, QStringLiteral("ES0600491500032710123456"));
    EXPECT_TRUE(ibanValido(adeudo.iban));
    EXPECT_EQ(adeudo.nombreDeudor, QStringLiteral("JUAN GARCIA PEREZ"));
    EXPECT_EQ(adeudo.domicilio, QStringLiteral("CALLE DEL SOL 3"));
    EXPECT_TRUE(adeudo.concepto.startsWith(QStringLiteral("N/RECIBO:1 CUOTA MES DE "))) << adeudo.concepto.toStdString();
    EXPECT_TRUE(adeudo.concepto.endsWith(QStringLiteral(" INGLES"))) << adeudo.concepto.toStdString();
    EXPECT_EQ(leido.totales99.importe, 2750);
    EXPECT_EQ(leido.totales99.adeudos, 1);
}

INSTANTIATE_TEST_SUITE_P(Escritorios, PrimerMes, testing::Values("es_ES.UTF-8", "C"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "C" ? std::string("IdiomaC") : std::string("Espanol");
                         });

} // namespace
