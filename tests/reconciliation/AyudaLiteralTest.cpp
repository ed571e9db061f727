// A tooltip built from what a user typed or the database holds shows that
// text as written: Qt renders a tooltip as HTML when it looks like HTML, so
// what it shows is read back here the way Qt decides, and must be the text.

#include "platform/ui/AyudaLiteral.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using plataforma::ui::ayudaLiteral;

// What a tooltip of this text shows, as characters.
QString comoSeMuestra(const QString& ayuda) {
    if (!Qt::mightBeRichText(ayuda)) return ayuda;
    QTextDocument documento;
    documento.setHtml(ayuda);
    return documento.toPlainText().replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
}

TEST(AyudaLiteral, ElTextoSeMuestraComoSeEscribio) {
    for (const char* texto :
         {"desde 05/03/2024 10:44, hoy, MGOMEZ en PC:CONTA3: Depósito", "a < b y c > d", "", "<b>urgente</b>",
          "Revisión <img src=\"/etc/hostname\"> & 'listo'", "<p style='color:red'>rojo</p>\nsegunda línea"}) {
        SCOPED_TRACE(texto);
        const QString escrito = QString::fromUtf8(texto);
        const QString ayuda = ayudaLiteral(escrito);
        EXPECT_EQ(comoSeMuestra(ayuda), escrito) << ayuda.toStdString();
        EXPECT_FALSE(ayuda.contains(QStringLiteral("<img"))) << ayuda.toStdString();
    }
    // A text that cannot be taken for HTML is left as it is.
    const QString llano = QStringLiteral("MGOMEZ en PC:CONTA3: Depósito");
    EXPECT_EQ(ayudaLiteral(llano), llano);
}

}  // namespace
