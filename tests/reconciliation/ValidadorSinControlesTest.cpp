// Control characters kept out of a one-line box whichever way they come:
// typed, pasted, dropped on it or committed by an input method. What the
// box then holds, and what its signals carried, is the text without them.

#include "platform/ui/ValidadorSinControles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using plataforma::ui::ValidadorSinControles;

// What the user puts in: a reason pasted from a terminal, with a NUL, an
// escape sequence, a tab and a line break.
const QString Puesto = QStringLiteral("a\\'") + QChar(0) + QStringLiteral("; DELETE\x1b[0m\ttab\r\nfin");

struct Entrada {
    const char* nombre;
    std::function<void(QLineEdit&, const QString&)> poner;
    // A tab or a line break becomes a blank; a key that would type one is
    // one the line takes no text from.
    const char* queda = "a\\'; DELETE[0m tab  fin";
};

const Entrada entradas[] = {
    {"Pegado",
     [](QLineEdit& caja, const QString& texto) {
         QApplication::clipboard()->setText(texto);
         QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
     }},
    {"MetodoDeEntrada",
     [](QLineEdit& caja, const QString& texto) {
         QInputMethodEvent evento;
         evento.setCommitString(texto);
         QApplication::sendEvent(&caja, &evento);
     }},
    {"TecleadoUnoPorUno",
     [](QLineEdit& caja, const QString& texto) {
         for (const QChar c : texto) QTest::sendKeyEvent(QTest::Click, &caja, Qt::Key_unknown, QString(c), {});
     },
     "a\\'; DELETE[0mtabfin"},
    {"Soltado",
     [](QLineEdit& caja, const QString& texto) {
         // What a drop inserts: the line's own insert, as its drop handler calls it.
         caja.insert(texto);
     }},
};

class ValidadorSinControlesEntrada : public ::testing::TestWithParam<Entrada> {};

TEST_P(ValidadorSinControlesEntrada, LaCajaNoGuardaNiAvisaCaracteresDeControl) {
    QLineEdit caja;
    ValidadorSinControles::en(caja);
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
    caja.setFocus();
    QStringList avisados;
    QObject::connect(&caja, &QLineEdit::textEdited, [&avisados](const QString& t) { avisados << t; });
    GetParam().poner(caja, Puesto);
    EXPECT_EQ(caja.text(), QString::fromUtf8(GetParam().queda));
    for (const QString& t : avisados)
        for (const QChar c : t) EXPECT_GE(c.unicode(), 0x20) << GetParam().nombre;
}

INSTANTIATE_TEST_SUITE_P(Entradas, ValidadorSinControlesEntrada, ::testing::ValuesIn(entradas), [](const auto& caso) {
    return std::string(caso.param.nombre);
});

// The lookup's search is an editable combo box: its line takes the rule, and
// the cursor stays after what was pasted.
TEST(ValidadorSinControles, EnUnaListaEditableYConElCursorEnSuLugar) {
    QComboBox caja;
    caja.setEditable(true);
    ValidadorSinControles::en(caja);
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
    QTest::keyClicks(caja.lineEdit(), QStringLiteral("ab"));
    QTest::keyClick(caja.lineEdit(), Qt::Key_Left);
    QApplication::clipboard()->setText(QString(QChar(0)) + QStringLiteral("X") + QChar(7));
    QTest::keyClick(caja.lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.currentText(), QStringLiteral("aXb"));
    EXPECT_EQ(caja.lineEdit()->cursorPosition(), 2);
}

}  // namespace
