#pragma once

// The receipt list and the receipt printing with a course that has these receipts (in the order
// they were written):
//   A 5  of 2024-03-01, student 7 ANA GARCIA,  bank, monthly, 50.50 open (INGLES, MUSICA)
//   B 10 of 2024-03-01, student 8 LUIS PEREZ,  cash, monthly, paid
//   A 6  of 2024-03-01, student 8 LUIS PEREZ,  bank, daily,   35.00 open
//   B 11 of 2024-03-01, student 7 ANA GARCIA,  cash, daily,   partly paid
//   B 12 of 2024-03-01, student 9 EVA RUIZ,    payment form empty, no activity lines
//   B 13 of 2024-03-02, student 7 ANA GARCIA,  cash, monthly
//   A 7  of 2024-03-01, student 9 EVA RUIZ,    bank, invoicing delivery note N-1 (two lines)
// The academy is ACADEMIA of SEVILLA; its templates are the shipped ones (monthly receipts print
// with "recibo.qr2", several daily ones with "recibo_diario.qr2", invoiced ones with
// "factura_a.qr2"). User 1 holds every right of "Mantenimiento recibos"; the windows are those the
// program registers, and picking a student picks the one a test says.

#include "cobros_fixture.h"
#include "data/ajustes_impresion.h"
#include "data/calc_rules.h"
#include "data/globales.h"
#include "data/rutas.h"
#include "printing/imprime_plantilla.h"
#include "printing/plantillas_por_defecto.h"
#include "receipts/ui/brwreci.h"
#include "../printing/pdf_reader.h"

#include <QDate>
#include <QFile>

inline const QDate kDiaRecibos{2024, 3, 1};

class RecibosFixture : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        registerCalcRules();
        inicializarrutas(root.path());
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"POBLACION", "SEVILLA"}, {"Precibo", "recibo.qr2"},
                                       {"Precibo1", "recibo_diario.qr2"}, {"PfacturaA", "factura_a.qr2"}});
        engine::Table& alumnos = dm1()->dataset("alumnos");
        add(alumnos, {{"Codigo", "7"}, {"Nombre", "ANA GARCIA"}, {"DOMICILIO", "CALLE ROSA 1"},
                      {"ENTIDAD", "0049"}, {"OFICINA", "1500"}, {"Dc", "12"}, {"CCC", "1234567890"}});
        add(alumnos, {{"Codigo", "8"}, {"Nombre", "LUIS PEREZ"}, {"DOMICILIO", "PLAZA MAYOR 2"}});
        add(alumnos, {{"Codigo", "9"}, {"Nombre", "EVA RUIZ"}, {"DOMICILIO", "AVENIDA SOL 3"}});
        recibo("A", 5, "7", "ANA GARCIA", "B", "M", 50.5, 50.5,
               {{"Descripcion", "CUOTA MES DE MARZO"}, {"Des1", "INGLES"}, {"Des2", "MUSICA"},
                {"Enletra", "cincuenta euros con cincuenta céntimos"}, {"Vto", kDiaRecibos}});
        recibo("B", 10, "8", "LUIS PEREZ", "E", "M", 40, 0, {{"Des1", "PIANO"}});
        recibo("A", 6, "8", "LUIS PEREZ", "B", "D", 35, 35, {{"Des01", "CLASE SUELTA"}, {"D01", 2}, {"P01", 17.5}});
        recibo("B", 11, "7", "ANA GARCIA", "E", "D", 20, 5, {{"Des01", "COMEDOR"}, {"D01", 4}, {"P01", 5}});
        recibo("B", 12, "9", "EVA RUIZ", "", "", 6, 6, {{"Dseg", "SEGURO ANUAL"}});
        recibo("B", 13, "7", "ANA GARCIA", "E", "M", 50.5, 50.5, {}, kDiaRecibos.addDays(1));
        recibo("A", 7, "9", "EVA RUIZ", "B", "", 30, 30, {{"Albaran", "S"}, {"Descripcion", "FACTURA ALBARANES"}});
        add(dm1()->dataset("alb"), {{"Serie", "N"}, {"Albaran", 1}, {"Fecha", kDiaRecibos}, {"Cliente", "9"},
                                    {"Nombre", "EVA RUIZ"}, {"Serief", "A"}, {"Factura", 7}, {"Fechafac", kDiaRecibos}});
        engine::Table& lineas = dm1()->dataset("lalb");
        add(lineas, {{"Serie", "N"}, {"Albaran", 1}, {"Numlin", 1}, {"Concepto", "LIBRO DE INGLES"}, {"Cantidad", 1},
                     {"Precio", 20}});
        add(lineas, {{"Serie", "N"}, {"Albaran", 1}, {"Numlin", 2}, {"Concepto", "CUADERNO"}, {"Cantidad", 2},
                     {"Precio", 5}});
        grant(1, "Mantenimiento recibos", "VMFBEI");
        // The student picker: the student a test names is the one picked.
        ventanas::registraSeleccion("Tbrwalum", [this] {
            if (!alumnoElegido.isEmpty())
                sesion().alumnoseleccionado = alumnoElegido;
        });
    }

    static void recibo(const QString& serie, int numero, const QString& alumno, const QString& nombre,
                       const QString& eb, const QString& diario, double total, double pendiente,
                       std::vector<std::pair<QString, QVariant>> otros, QDate fecha = kDiaRecibos) {
        std::vector<std::pair<QString, QVariant>> campos = {
            {"Serie", serie}, {"Factura", numero}, {"Cliente", alumno}, {"Nomcli", nombre},  {"Eb", eb},
            {"Diario", diario}, {"Total", total}, {"Pendiente", pendiente}, {"Fechafra", fecha}};
        campos.insert(campos.end(), otros.begin(), otros.end());
        add(dm1()->dataset("pena"), campos);
    }

    static engine::Table& recibos() { return dm1()->dataset("pena"); }

    // The receipts' dataset on a receipt.
    static void colocaEn(const QString& serie, int numero) {
        ASSERT_TRUE(recibos().locate({"Serie", "Factura"}, {serie, numero}));
        QApplication::processEvents();
    }

    // "Serie-Factura" of the rows a grid shows, or of the rows of a PDF's pages in order.
    static QStringList numerosEnRejilla(const QAbstractItemModel* model, int serie = 0, int factura = 1) {
        QStringList numeros;
        for (int fila = 0; fila < model->rowCount(); ++fila)
            numeros << model->data(model->index(fila, serie)).toString() + "-" +
                           model->data(model->index(fila, factura)).toString();
        return numeros;
    }

    QString alumnoElegido;
};

// The same with the receipt list open, as the main window opens it.
class ListaRecibosFixture : public RecibosFixture {
protected:
    void SetUp() override {
        RecibosFixture::SetUp();
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        sesion().opcionactual = Tbrwreci::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwreci"));
        w = openers_detail::abierta<Tbrwreci>();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    QStringList enRejilla() const { return numerosEnRejilla(w->DBGrid1->model()); }

    // Clicks a row of the list ("A-5"), with Ctrl to mark or unmark it beside the rows marked.
    void pulsaFila(const QString& numero, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
        const int fila = static_cast<int>(enRejilla().indexOf(numero));
        ASSERT_GE(fila, 0) << numero.toStdString();
        const QRect celda = w->DBGrid1->visualRect(w->DBGrid1->model()->index(fila, 1));
        QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, teclas, celda.center());
    }

    Tbrwreci* w = nullptr;
};
