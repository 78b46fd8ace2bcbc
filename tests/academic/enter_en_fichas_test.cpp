// Enter in the record dialogs, typed as a clerk types: it goes on to the next control that takes
// input, into a page at its first field, and never leaves the typing on a page or its tabs.

#include "academic/ui/dlgalum1.h"
#include "academic/ui/dlggrupos.h"
#include "academic/ui/dlgprof.h"
#include "academic_fixture.h"
#include "framework/key_conventions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace academico {
namespace {

struct CasoEnter {
    const char* ficha;
    const char* tabla;
    std::function<TWndDatos*()> crea;
    const char* desde; // the field left with Enter
    const char* hasta; // the field that takes what is typed next
};

void PrintTo(const CasoEnter& caso, std::ostream* out) { *out << caso.ficha; }

class EnterInRecordDialogs : public AcademicWindows, public testing::WithParamInterface<CasoEnter> {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        KeyConventions::install();
    }
};

// Where the focus is, as the control's name and kind.
std::string foco()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : "ninguno";
}

// A control a clerk can type into, tick or press, rather than a page, a group or their tabs.
bool tomaEntrada(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractItemView*>(w);
}

TEST_P(EnterInRecordDialogs, GoesOnToTheNextFieldThatTakesInput) {
    const CasoEnter& caso = GetParam();
    dm1()->dataset(caso.tabla).append();
    std::unique_ptr<TWndDatos> dialogo(caso.crea());
    dialogo->show();
    dialogo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));

    auto* desde = dialogo->findChild<QLineEdit*>(caso.desde);
    ASSERT_NE(desde, nullptr);
    desde->setFocus();
    QTest::keyClicks(desde, "1");
    QTest::keyClick(desde, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialogo->findChild<QWidget*>(caso.hasta)) << foco();
    if (auto* hasta = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QTest::keyClicks(hasta, "X");
        EXPECT_EQ(hasta->text(), "X");
    }

    // On from there with Enter alone, to the first button, grid or memo: every stop takes input.
    for (int paso = 0; paso < 60; ++paso) {
        QWidget* actual = QApplication::focusWidget();
        ASSERT_TRUE(actual && tomaEntrada(actual)) << "paso " << paso << ": " << foco();
        const bool pasaConEnter = qobject_cast<QLineEdit*>(actual) || qobject_cast<QCheckBox*>(actual) ||
                                  qobject_cast<QRadioButton*>(actual);
        if (!pasaConEnter)
            break;
        QTest::keyClick(actual, Qt::Key_Return);
    }
    dialogo->table()->cancel();
}

const CasoEnter kCasos[] = {
    {"alumno, tras el Nif", "alumnos", [] { return new Tdlgalum1(); }, "vnif", "vnombrepadres"},
    {"profesor, tras el nombre", "prof", [] { return new Tdlgprof(); }, "vnombre", "vnif"},
    {"grupo, tras el profesor", "grupos", [] { return new Tdlggrupos(); }, "vprof", "DBGrid1"},
};

INSTANTIATE_TEST_SUITE_P(Fichas, EnterInRecordDialogs, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoEnter>& info) {
                             QString nombre = QString::fromUtf8(info.param.ficha);
                             nombre.replace(QRegularExpression("[^A-Za-z]"), "_");
                             return nombre.toStdString();
                         });

} // namespace
} // namespace academico
