#include "shell/calculo_iban.h"

#include "data/helpers_cuentas.h"
#include "engine/table.h"

void calculaIbanAlumnos(engine::Table& alumnos)
{
    const auto texto = [&alumnos](const char* campo) { return alumnos.field(QString::fromLatin1(campo)).asString(); };
    for (alumnos.first(); !alumnos.eof(); alumnos.next()) {
        alumnos.edit();
        if (!texto("ENTIDAD").trimmed().isEmpty())
            alumnos.field(QStringLiteral("Ibann"))
                .setValue(digitosIban(texto("ENTIDAD"), texto("OFICINA"), texto("DC"), texto("CCC")));
        alumnos.post();
    }
}
