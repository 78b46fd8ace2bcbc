/*
 * Builds the creditor identifier from a NIF and a suffix. identificadorAcreedor first cleans the
 * NIF with normalizaNif, then checks both parts and returns at the first problem with just the
 * error filled in.
 */
#include "data/identificador_acreedor.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

namespace {

constexpr int kLongitudNif = 9;
constexpr int kLongitudSufijo = 3;

} // namespace

QString normalizaNif(const QString &nif) {
    QString limpio;
    for (QChar c : nif.toUpper()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            limpio += c;
    }
    // The length is tested as well as the prefix, so a 9-character NIF that happens to begin with
    // "ES" keeps it.
    if (limpio.size() == kLongitudNif + 2 && limpio.startsWith(QStringLiteral("ES")))
        limpio.remove(0, 2);
    return limpio;
}

IdentificadorAcreedor identificadorAcreedor(const QString &nif, const QString &sufijo) {
    const QString nifNormalizado = normalizaNif(nif);
    if (nifNormalizado.isEmpty())
        return {{}, QStringLiteral("Falta el NIF del acreedor")};
    if (nifNormalizado.size() != kLongitudNif)
        return {{},
                QStringLiteral("El NIF del acreedor \"%1\" debe tener 9 letras o cifras y tiene %2")
                    .arg(nif.trimmed())
                    .arg(nifNormalizado.size())};
    const QString sufijoLimpio = sufijo.trimmed();
    if (sufijoLimpio.size() > kLongitudSufijo || !esnumerico(sufijoLimpio))
        return {{}, QStringLiteral("El sufijo del acreedor \"%1\" debe ser de 3 cifras").arg(sufijoLimpio)};

    // The normalised NIF holds only A to Z and 0 to 9, so after letrasanumeros all are digits and
    // modulo97 can not return -1.
    const int resto = modulo97(letrasanumeros(nifNormalizado + QStringLiteral("ES00")));
    const QString control = rellenaceros(QString::number(98 - resto), 2);
    return {QStringLiteral("ES") + control + rellenaceros(sufijoLimpio, kLongitudSufijo) + nifNormalizado,
            {}};
}
