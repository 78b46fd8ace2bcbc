/*
 * Checks that a secret is stored encrypted under a key kept in a file, and that it opens again
 * only with that same key. The tests pass the text returned by protege back to abre, which reports
 * failure through danado and an empty secreto instead of throwing. Text without the enc1: prefix
 * is taken as an old clear value and returned unchanged.
 */
#include "core/secreto_protegido.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(GuardaSecretos, ProtectedValueOpensWithTheUsersKeyOnly) {
    TempFolder carpeta;
    const GuardaSecretos guarda(carpeta.filePath(QStringLiteral("ajustes/clave")));
    const auto guardado = guarda.protege(QStringLiteral("s3créto;=x"));
    ASSERT_TRUE(guardado);
    EXPECT_TRUE(guardado->startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(guardado->contains(QStringLiteral("s3cr")));
    EXPECT_NE(*guardado, *guarda.protege(QStringLiteral("s3créto;=x"))) << "a fresh nonce each time";

    const auto lectura = guarda.abre(*guardado);
    EXPECT_FALSE(lectura.danado);
    EXPECT_EQ(lectura.secreto, QStringLiteral("s3créto;=x"));

    const auto permisos = QFileInfo(carpeta.filePath(QStringLiteral("ajustes/clave"))).permissions();
    EXPECT_EQ(permisos & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    // Another user's key (another file) does not open it.
    const GuardaSecretos ajena(carpeta.filePath(QStringLiteral("otra/clave")));
    // Protecting an empty text first gives this object a key of its own, so the failure below
    // comes from a different key and not from an absent one.
    ajena.protege(QString());
    EXPECT_TRUE(ajena.abre(*guardado).danado);
}

TEST(GuardaSecretos, ClearLegacyValueReadsAsItIsAndDamagedValueReadsEmpty) {
    TempFolder carpeta;
    const GuardaSecretos guarda(carpeta.filePath(QStringLiteral("clave")));
    EXPECT_EQ(guarda.abre(QStringLiteral("antigua")).secreto, QStringLiteral("antigua"));
    EXPECT_FALSE(guarda.abre(QStringLiteral("antigua")).danado);

    const QString bueno = *guarda.protege(QStringLiteral("abc"));
    QString alterado = bueno;
    // Index 10 lies past the five characters of the prefix, so the payload is damaged; choosing
    // between A and B guarantees a real change.
    alterado[10] = alterado[10] == u'A' ? u'B' : u'A';
    for (const QString &malo : {alterado, QStringLiteral("enc1:"), QStringLiteral("enc1:%%%"), bueno.left(12)}) {
        const auto lectura = guarda.abre(malo);
        EXPECT_TRUE(lectura.danado) << malo.toStdString();
        EXPECT_TRUE(lectura.secreto.isEmpty());
    }
    QFile::remove(carpeta.filePath(QStringLiteral("clave")));
    EXPECT_TRUE(guarda.abre(bueno).danado) << "a lost key file";
}

TEST(GuardaSecretos, NoKeyFileMeansNothingToStore) {
    TempFolder carpeta;
    // A plain file stands where the key's folder would have to be, so no key can be created.
    carpeta.writeFile(QStringLiteral("fichero"), "x");
    const GuardaSecretos guarda(carpeta.filePath(QStringLiteral("fichero/clave")));
    EXPECT_FALSE(guarda.protege(QStringLiteral("abc")));
}
