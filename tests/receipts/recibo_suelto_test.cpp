// The single receipt of a student, written from the student list outside the monthly run.

#include "generacion_fixture.h"
#include "receipts/recibo_suelto.h"

#include <gtest/gtest.h>

namespace {

class ReciboSueltoTest : public GeneracionFixture {
protected:
    static AlumnoRecibo alumno(const QString& codigo) {
        engine::Table& alumnos = dm1()->dataset("alumnos");
        EXPECT_TRUE(alumnos.locate("Codigo", codigo));
        return AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
    }
};

TEST_F(ReciboSueltoTest, UnAlumnoSinNadaQueCobrarNoRecibeUnReciboDeCeroNiGastaNumero) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    ASSERT_TRUE(alumnos.locate("Codigo", "00004"));
    alumnos.edit();
    alumnos.field("Totalc").setValue(0);
    alumnos.post();

    EXPECT_THROW(ReciboSuelto::graba(alumno("00004"), 0, kFecha, dm1()->dataset("params")), engine::DbError);

    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(pendientes({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
    EXPECT_FALSE(dm1()->dataset("params").isEditing());
    // The student with something to charge still gets the receipt.
    EXPECT_EQ(ReciboSuelto::graba(alumno("00002"), 0, kFecha, dm1()->dataset("params")).total, 46.5);
    EXPECT_EQ(recibos({"Cliente", "Total"}), QStringList{"00002 | 46.5"});
}

} // namespace
