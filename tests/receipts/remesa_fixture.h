#pragma once

// A course ready for a bank remittance through the academy's bank 2100 (counter at 6), under a
// clock stopped at 16/12/2026 09:07:03. Students: A1 "MÚSICA PÉREZ" and A3 "ROSA" collected
// through 2100 (A3's account fails its check digits), A2 "LUIS" through another bank. Pending bank
// charges (series A): 1 of A1 (10,00 due of 50,00), 2 of A1 (20,50), 3 of A2 (30,00), 4 of A3
// (5,25) and 5 of A1 (nothing due of 7,00).

#include "receipts/remesa_bancaria.h"
#include "support/course_fixture.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>

#include <functional>

class RemesaFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        QDir().mkpath(carpeta());
        add(dm1()->dataset("params"), {{"Remesa", 6}, {"CAJA", "5700000"}, {"DIRECCION", "C. Mayor, 1"},
                                       {"CP", "08001"}, {"POBLACION", "Barcelona"}, {"PROVINCIA", "Barcelona"}});
        add(dm1()->dataset("bancosb"), {{"Entidad", "2100"}, {"Nombre", "LA CAIXA"}, {"Oficina", "0418"},
                                        {"Dc", "45"}, {"Ccclib", "0200051332"}, {"Titular", "ACADEMIA SOL"},
                                        {"Nif", "B85626240"}});
        alumno("A1", "MÚSICA PÉREZ", "2100", "0418", "45", "0200051332", "2100");
        alumno("A2", "LUIS", "2100", "0418", "45", "0200051332", "0049");
        alumno("A3", "ROSA", "2100", "0418", "99", "0200051332", "2100");
        cargo("A1", 1, 50.0, 10.0);
        cargo("A1", 2, 20.5, 20.5);
        cargo("A2", 3, 30.0, 30.0);
        cargo("A3", 4, 5.25, 5.25);
        cargo("A1", 5, 7.0, 0.0);
    }

    QString carpeta() const { return root.filePath("remesas"); }

    void alumno(const QString& codigo, const QString& nombre, const QString& entidad, const QString& oficina,
                const QString& dc, const QString& ccc, const QString& banco) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}, {"ENTIDAD", entidad},
                                        {"OFICINA", oficina}, {"DC", dc}, {"CCC", ccc}, {"Entidadn", banco},
                                        {"Falta", QDate(2015, 9, 1)}, {"DOMICILIO", "C. Luna, 3"}});
    }
    void cargo(const QString& cliente, double factura, double total, double pendiente) {
        add(dm1()->dataset("penda"), {{"Cliente", cliente}, {"Fechafra", QDate(2026, 12, 1)}, {"Factura", factura},
                                      {"Serie", "A"}, {"Total", total}, {"Pendiente", pendiente}, {"Eb", "B"},
                                      {"Diario", "M"}, {"Nomcli", cliente == "A1" ? "MÚSICA PÉREZ" : cliente},
                                      {"Descripcion", "Música diciembre"}});
    }
    double autonum(double factura) {
        engine::Table t(kAliasCurso, "pendientea.DB");
        t.open();
        EXPECT_TRUE(t.locate("Factura", factura));
        return t.field("Autonum").asFloat();
    }
    QStringList ficheros() const { return QDir(carpeta()).entryList(QDir::Files); }

    // No charge moved, no collection or cash row, the counter where it was.
    void compruebaNadaMovido() {
        EXPECT_EQ(columna("pendientea.DB", "Factura").size(), 5);
        EXPECT_EQ(columna("cobrosa.db", "Factura"), QStringList());
        EXPECT_EQ(columna("caixa", "Numero"), QStringList());
        EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"6"});
    }
    // Charges 1 and 2 moved to the collections and the cash book under remittance 7, once.
    void compruebaMovidosUnoYDos() {
        QStringList quedan = columna("pendientea.DB", "Factura");
        quedan.sort();
        EXPECT_EQ(quedan, (QStringList{"3", "4", "5"}));
        EXPECT_EQ(columna("cobrosa.db", "Factura"), (QStringList{"1", "2"}));
        EXPECT_EQ(columna("cobrosa.db", "Remesa"), (QStringList{"7", "7"}));
        EXPECT_EQ(columna("caixa", "Remesa"), (QStringList{"7", "7"}));
        EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"7"});
    }

    RemesaBancaria run(std::function<QDateTime()> reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 7, 3)); }) {
        return RemesaBancaria(session.database(kAliasCurso), carpeta(), std::move(reloj));
    }
    RemesaBancaria::Opciones opciones(bool marcar) {
        engine::Table bancos(kAliasCurso, "bancosb.DB");
        bancos.open();
        return {BancoRemesa::deFila(bancos), QDate(2026, 12, 20), EsquemaSepa::Core, marcar};
    }
};
