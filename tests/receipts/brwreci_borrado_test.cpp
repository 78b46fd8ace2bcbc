// Deleting from the receipt list: one receipt ("Suprimir" or "-") or the marked ones ("Suprimir
// varias recibos"), behind the right "B", the confirmation and the delete password; a wrong or
// cancelled password deletes nothing and says nothing; a receipt that cannot be deleted stays
// whole and is named.

#include "recibos_fixture.h"
#include "data/clave_borrado.h"
#include "framework/data_grid.h"
#include "framework/marca_filas.h"
#include "receipts/ui/brwreci.h"
#include "support/fallo_provocado.h"

#include <optional>

namespace {

class DeletingReceipts : public ListaRecibosFixture {
protected:
    // Only A5, A7 and B11 get a pending charge, so the tests can tell a deleted charge from one
    // that was never there. The base set-up has to run first, since the rows are added to a
    // dataset of the data module.
    void SetUp() override {
        ListaRecibosFixture::SetUp();
        ASSERT_TRUE(guardaclaveborrado("secreta"));
        engine::Table& pendientes = dm1()->dataset("penda");
        for (const auto& [serie, factura, alumno] : {std::tuple{"A", 5, "7"}, std::tuple{"A", 7, "9"},
                                                     std::tuple{"B", 11, "7"}})
            add(pendientes, {{"Serie", serie}, {"Factura", factura}, {"Cliente", alumno}, {"Fechafra", kDiaRecibos},
                             {"Total", 30}, {"Pendiente", 30}});
    }

    // Sorted as text, so the expected lists do not depend on the order of the rows in the table.
    static QStringList numeros() {
        QStringList lista = filas("recibos.db", {"Serie", "Factura"});
        lista.sort();
        return lista;
    }
    static QStringList pendientes() {
        QStringList lista = filas("pendientea.DB", {"Serie", "Factura"});
        lista.sort();
        return lista;
    }
    // Ctrl adds each row to those already marked, and the order of the list becomes the order of
    // marking.
    void marca(const QStringList& numeros) {
        for (const QString& numero : numeros)
            pulsaFila(numero, Qt::ControlModifier);
    }
    // Only the messages shown after the given count, so that earlier ones do not enter the
    // comparison.
    QStringList mensajesDesde(qsizetype desde) const { return textos().mid(desde); }
};

const QStringList kTodos = {"A | 5", "A | 6", "A | 7", "B | 10", "B | 11", "B | 12", "B | 13"};

struct CasoClave {
    const char* nombre;
    const char* derechos;
    MessageButton confirmacion;
    // An answer is queued just when the prompt is expected, and the number of prompts is checked
    // against it.
    std::optional<PromptAnswer> clave; // nothing: no prompt expected
    bool borra;
};

class OneReceipt : public DeletingReceipts, public testing::WithParamInterface<CasoClave> {};

TEST_P(OneReceipt, NeedsTheRightTheConfirmationAndTheDeletePassword) {
    const CasoClave& caso = GetParam();
    grant(1, "Mantenimiento recibos", caso.derechos);
    // A7 has both a pending charge and an invoiced note, N1, so one deletion shows what happens to
    // each.
    colocaEn("A", 7);
    user.service.queueAnswer(caso.confirmacion);
    if (caso.clave)
        user.service.queuePromptAnswer(*caso.clave);
    const qsizetype antes = textos().size();
    w->borrar->trigger();

    if (caso.borra) {
        EXPECT_EQ(numeros(), (QStringList{"A | 5", "A | 6", "B | 10", "B | 11", "B | 12", "B | 13"}));
        EXPECT_EQ(pendientes(), (QStringList{"A | 5", "B | 11"}));
        // The note it invoiced can be invoiced again.
        EXPECT_EQ(filas("CABALB.DB", {"Serie", "Albaran", "Serief", "Factura"}), QStringList{"N | 1 |  | 0"});
        EXPECT_EQ(enRejilla().size(), 6);
    } else {
        EXPECT_EQ(numeros(), kTodos);
        EXPECT_EQ(pendientes(), (QStringList{"A | 5", "A | 7", "B | 11"}));
        EXPECT_EQ(filas("CABALB.DB", {"Serie", "Albaran", "Serief", "Factura"}), QStringList{"N | 1 | A | 7"});
    }
    // Without "B" the command stops at the refusal, before the confirmation. With it there is
    // exactly one message, the question, even when the password is wrong: that case ends in
    // silence.
    if (QString(caso.derechos).contains('B')) {
        EXPECT_EQ(mensajesDesde(antes), QStringList{"¿Seguro que quiere borrar el registro?"});
        EXPECT_EQ(user.service.prompts().size(), caso.clave ? 1 : 0);
        if (caso.clave) {
            EXPECT_EQ(user.service.prompts().first().caption, "Contraseña");
            EXPECT_TRUE(user.service.prompts().first().password);
        }
    } else {
        EXPECT_EQ(mensajesDesde(antes), QStringList{" Acceso denegado "});
        EXPECT_TRUE(user.service.prompts().isEmpty());
    }
}

// "SECRETA" fails because the password is case sensitive, and a cancelled prompt deletes nothing
// even with the right text in it. The last case queues a Yes that is never asked for.
INSTANTIATE_TEST_SUITE_P(
    Recibos, OneReceipt,
    testing::Values(CasoClave{"ConLaClave", "VMFBI", MessageButton::Yes, PromptAnswer{true, "secreta"}, true},
                    CasoClave{"ConOtraClave", "VMFBI", MessageButton::Yes, PromptAnswer{true, "SECRETA"}, false},
                    CasoClave{"SinClave", "VMFBI", MessageButton::Yes, PromptAnswer{true, ""}, false},
                    CasoClave{"CancelandoLaClave", "VMFBI", MessageButton::Yes, PromptAnswer{false, "secreta"}, false},
                    CasoClave{"SinConfirmar", "VMFBI", MessageButton::No, std::nullopt, false},
                    CasoClave{"SinDerechoB", "VMFI", MessageButton::Yes, std::nullopt, false}),
    [](const testing::TestParamInfo<CasoClave>& info) { return std::string(info.param.nombre); });

// The key takes the same path as the command: confirmation first, then the password.
TEST_F(DeletingReceipts, TheMinusKeyInTheListDeletesTheCurrentReceipt) {
    colocaEn("B", 11);
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queuePromptAnswer({true, "secreta"});
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Minus);
    EXPECT_EQ(numeros(), (QStringList{"A | 5", "A | 6", "A | 7", "B | 10", "B | 12", "B | 13"}));
    EXPECT_EQ(pendientes(), (QStringList{"A | 5", "A | 7"}));
}

TEST_F(DeletingReceipts, AReceiptThatCannotBeDeletedStaysWholeAndIsNamed) {
    // Makes the charges table refuse changes until dejaDeFallar lifts it, so the deletion fails
    // after the user has confirmed and given the right password.
    haceFallar(session.database(kAliasCurso), "pendientea");
    colocaEn("A", 5);
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queuePromptAnswer({true, "secreta"});
    const qsizetype antes = textos().size();
    w->borrar->trigger();
    dejaDeFallar(session.database(kAliasCurso), "pendientea");
    EXPECT_EQ(numeros(), kTodos);
    EXPECT_EQ(pendientes(), (QStringList{"A | 5", "A | 7", "B | 11"}));
    const QStringList dichos = mensajesDesde(antes);
    // The confirmation question comes first and the error second; the password prompt is not
    // counted among the messages.
    ASSERT_EQ(dichos.size(), 2);
    EXPECT_TRUE(dichos[1].startsWith("Error al borrar recibo")) << dichos[1].toStdString();
}

// Here the password comes before the confirmations, the reverse of deleting a single receipt, so
// that it is asked once for the whole batch.
TEST_F(DeletingReceipts, SeveralMarkedReceiptsAskThePasswordOnceAndEachItsConfirmation) {
    marca({"B-11", "A-7", "A-5"});
    user.service.queuePromptAnswer({true, "secreta"});
    user.service.queueAnswer(MessageButton::Yes); // B-11
    // Answers are used in the order of marking, so this No is for A-7, which keeps its row and its
    // charge while B-11 and A-5 go.
    user.service.queueAnswer(MessageButton::No);
    user.service.queueAnswer(MessageButton::Yes);
    const qsizetype antes = textos().size();
    w->borrarv->trigger();
    EXPECT_EQ(user.service.prompts().size(), 1);
    EXPECT_EQ(mensajesDesde(antes), QStringList(3, "¿Seguro que quiere borrar el registro?"));
    EXPECT_EQ(numeros(), (QStringList{"A | 6", "A | 7", "B | 10", "B | 12", "B | 13"}));
    EXPECT_EQ(pendientes(), QStringList{"A | 7"});
    EXPECT_EQ(enRejilla().size(), 5);
}

TEST_F(DeletingReceipts, AWrongOrCancelledPasswordDeletesNoneOfTheMarkedAndAsksNothingMore) {
    for (const PromptAnswer& clave : {PromptAnswer{true, "otra"}, PromptAnswer{false, "secreta"}}) {
        // A Ctrl click on a marked row unmarks it, so marks left from the first round have to be
        // cleared before marking the same rows again.
        w->marcas->limpia();
        marca({"B-11", "A-5"});
        user.service.queuePromptAnswer(clave);
        const qsizetype antes = textos().size();
        w->borrarv->trigger();
        // Not even a confirmation is shown: the wrong password ends the command before the first
        // receipt is considered.
        EXPECT_EQ(mensajesDesde(antes), QStringList{});
        EXPECT_EQ(numeros(), kTodos);
        EXPECT_EQ(pendientes(), (QStringList{"A | 5", "A | 7", "B | 11"}));
    }
}

} // namespace
