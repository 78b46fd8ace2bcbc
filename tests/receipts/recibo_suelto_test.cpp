// The single receipt of a student, proposed from the student list outside the monthly run.

#include "generacion_fixture.h"
#include "receipts/alumno_recibo.h"
#include "receipts/ficha_recibo.h"

#include <gtest/gtest.h>

namespace {

class ReciboSueltoTest : public GeneracionFixture {
protected:
    static AlumnoRecibo alumno(const QString& codigo) {
        engine::Table& alumnos = dm1()->dataset("alumnos");
        EXPECT_TRUE(alumnos.locate("Codigo", codigo));
        return AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
    }
    // Proposes the student's receipt and saves it as it comes, pending.
    static double graba(const QString& codigo) {
        FichaRecibo ficha(dm1()->dataset("pena"), dm1()->dataset("params"));
        ficha.nuevo(alumno(codigo), 0, kFecha);
        try {
            return ficha.graba(false, kFecha);
        } catch (...) {
            dm1()->dataset("pena").cancel();
            throw;
        }
    }
};

TEST_F(ReciboSueltoTest, UnAlumnoSinNadaQueCobrarNoRecibeUnReciboDeCeroNiGastaNumero) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    ASSERT_TRUE(alumnos.locate("Codigo", "00004"));
    alumnos.edit();
    alumnos.field("Totalc").setValue(0);
    alumnos.post();

    EXPECT_THROW(graba("00004"), engine::DbError);

    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(pendientes({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
    EXPECT_FALSE(dm1()->dataset("params").isEditing());
    // The student with something to charge still gets the receipt.
    EXPECT_EQ(graba("00002"), 21);
    EXPECT_EQ(recibos({"Cliente", "Total"}), QStringList{"00002 | 46.5"});
}

} // namespace
