// "Visualización de recibos": the current receipt written in the places of a receipt form, over
// our own picture of the form (paid or still open), and what happens when the picture is missing.

#include "recibos_fixture.h"
#include "framework/db_edit.h"
#include "receipts/ui/dibujo_recibo.h"
#include "receipts/ui/verrecibodlg.h"

#include <QImage>
#include <QLabel>

namespace {

class ReceiptView : public RecibosFixture {
protected:
    // The pictures are installed before any dialog is built, so a test that wants one missing has
    // to remove it afterwards.
    void SetUp() override {
        RecibosFixture::SetUp();
        instalaDibujosRecibo();
    }
};

TEST_F(ReceiptView, OurOwnPicturesAreInstalledOnceAndTheOfficesOwnAreKept) {
    const QImage pagado(ficheroDibujoRecibo(true));
    const QImage pendiente(ficheroDibujoRecibo(false));
    EXPECT_TRUE(ficheroDibujoRecibo(true).endsWith("/bmp/recibo2.bmp"));
    EXPECT_TRUE(ficheroDibujoRecibo(false).endsWith("/bmp/recibo4.bmp"));
    ASSERT_FALSE(pagado.isNull());
    ASSERT_FALSE(pendiente.isNull());
    EXPECT_EQ(pagado.size(), tamanoDibujoRecibo());
    EXPECT_NE(pagado, pendiente);

    // The small size is the mark of the office's own picture: a second installation that overwrote
    // it would bring back the size of tamanoDibujoRecibo().
    QImage propio(40, 20, QImage::Format_RGB32);
    propio.fill(Qt::yellow);
    ASSERT_TRUE(propio.save(ficheroDibujoRecibo(true), "BMP"));
    instalaDibujosRecibo();
    EXPECT_EQ(QImage(ficheroDibujoRecibo(true)).size(), QSize(40, 20));
}

TEST_F(ReceiptView, TheReceiptIsWrittenInThePlacesOfItsForm) {
    // The receipt has to be chosen before the dialog is built, as nothing here tells the dialog to
    // load it later.
    colocaEn("A", 5);
    Tverrecibodlg d;
    EXPECT_EQ(d.windowTitle(), "Visualización de recibos");
    // Labels are looked up by name. An empty text, as for ldes3, still requires the label to
    // exist.
    const std::pair<const char*, const char*> etiquetas[] = {
        {"lrecibo", "5"},
        {"lpoblacion", "SEVILLA"},
        {"limporte", "50,50"},
        {"lletra", "cincuenta euros con cincuenta céntimos"},
        {"lfecha", "01/03/2024"},
        {"lvto", "01/03/2024"},
        {"lconcepto", "CUOTA MES DE MARZO"},
        {"ldes1", "INGLES"},
        {"ldes2", "MUSICA"},
        {"ldes3", ""},
        {"lempresa", "ACADEMIA"},
        {"lentidad", "0049"},
        {"loficina", "1500"},
        {"ldc", "12"},
        {"lcuenta", "1234567890"},
        {"lalumno", "ANA GARCIA"},
    };
    for (const auto& [nombre, texto] : etiquetas) {
        QLabel* etiqueta = d.etiqueta(nombre);
        ASSERT_NE(etiqueta, nullptr) << nombre;
        EXPECT_EQ(etiqueta->text(), QString::fromUtf8(texto)) << nombre;
        // In its place on the picture.
        EXPECT_EQ(etiqueta->parentWidget(), d.Image1) << nombre;
        // The label is a child of Image1, so its geometry is already in the picture's coordinates
        // and can be compared with rect() directly.
        EXPECT_TRUE(d.Image1->rect().contains(etiqueta->geometry())) << nombre;
    }
    EXPECT_EQ(d.vrecibo->text(), "5");
    EXPECT_EQ(d.vimporte->text(), "50,50");
    EXPECT_EQ(d.vvto->text(), "01/03/2024");
    EXPECT_TRUE(d.vimporte->isReadOnly());
    // With the picture in place nothing is said to the user; the missing picture below is the
    // opposite case.
    EXPECT_TRUE(user.service.messages().isEmpty());
}

TEST_F(ReceiptView, APaidReceiptShowsThePaidFormAndOneWithSomethingOpenTheOther) {
    // Only receipt 10 is expected on the paid form, which is why the comparison below asks for
    // numero == 10.
    const std::pair<int, const char*> casos[] = {{10, "recibo2.bmp"}, {11, "recibo4.bmp"}, {12, "recibo4.bmp"}};
    for (const auto& [numero, dibujo] : casos) {
        colocaEn("B", numero);
        Tverrecibodlg d;
        EXPECT_TRUE(d.dibujo().endsWith(dibujo)) << numero;
        ASSERT_FALSE(d.Image1->pixmap().isNull()) << numero;
        // Images of different formats never compare equal, and a pixmap may hold another format
        // than the file, so the file's image is converted first.
        EXPECT_EQ(d.Image1->pixmap().toImage(), QImage(ficheroDibujoRecibo(numero == 10)).convertToFormat(d.Image1->pixmap().toImage().format()));
    }
}

TEST_F(ReceiptView, AMissingPictureIsSaidAndTheReceiptStillShows) {
    // Receipt 5 of series A uses the form for open receipts, so that is the picture to remove; the
    // paid one would change nothing here.
    ASSERT_TRUE(QFile::remove(ficheroDibujoRecibo(false)));
    colocaEn("A", 5);
    Tverrecibodlg d;
    // The whole list is compared, so the notice must appear exactly once, with its outer spaces.
    EXPECT_EQ(textos(), QStringList{" No se pudo cargar el archivo "});
    EXPECT_TRUE(d.Image1->pixmap().isNull());
    EXPECT_EQ(d.etiqueta("lalumno")->text(), "ANA GARCIA");
    EXPECT_EQ(d.etiqueta("limporte")->text(), "50,50");
}

} // namespace
