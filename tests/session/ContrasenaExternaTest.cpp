// The password kept off the command line: from standard input when the line
// says "@Password=-", from QUINTARO_PASSWORD when the line has no password
// at all. The start-up runs in a real process of its own, fed through its
// standard input and environment as the suite's menu or a script would.

#include "tests/support/EntornoTemporal.h"
#include "session/core/ContrasenaExterna.h"
#include "tests/support/CopiaDemo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using sesion::ContrasenaExterna;

// Checks how ContrasenaExterna::resolver picks the password. An item in the line always wins, even
// an empty one. With no item, the environment variable is used. A "-" value is replaced by what an
// injected reader returns. The first test calls resolver directly with a counting reader. The
// fixture test builds a full line and launches the QUINTARO_ARRANQUE program. It then parses the
// "clave=valor" lines that program prints. Both tests check that the variable does not survive: it
// must be unset in this process, and the started program must report it "ausente".
TEST(ContrasenaExterna, ElijeElOrigenSegunLaLinea) {
    struct Caso {
        const char* caso;
        QString linea;
        // The value already taken from the line is passed next to the line. It is empty both when
        // the item is missing and when it is blank, so resolver has to look at the line itself to
        // tell those two cases apart.
        QString deLaLinea;
        std::optional<QString> variable;
        QString esperada;
    };
    // A lowercase "@password" still counts as the item. An explicit "@Password=" beats the
    // variable and gives an empty password.
    const Caso casos[] = {
        {"en la linea", "@Usuario=jperez;@Password=x", "x", std::nullopt, "x"},
        {"la linea gana a la variable", "@Usuario=jperez;@Password=x", "x", "del entorno", "x"},
        {"una clave vacia en la linea tambien", "@Usuario=jperez;@Password=", "", "del entorno", ""},
        {"sin clave, la variable", "@Usuario=jperez;@Caja=1", "", "del entorno", "del entorno"},
        {"sin clave ni variable", "@Usuario=jperez", "", std::nullopt, ""},
        {"la clave en minusculas cuenta", "@usuario=jperez;@password=x", "x", "del entorno", "x"},
        {"un guion: la entrada", "@Usuario=jperez;@Password=-", "-", "del entorno", "de la entrada"},
    };
    for (const Caso& caso : casos) {
        std::optional<prueba::EntornoTemporal> variable;
        if (caso.variable) variable.emplace(ContrasenaExterna::variable(), *caso.variable);
        int lecturas = 0;
        const QString contrasena = ContrasenaExterna::resolver(caso.linea, caso.deLaLinea, [&lecturas] {
            ++lecturas;
            return QStringLiteral("de la entrada");
        });
        EXPECT_EQ(contrasena.toStdString(), caso.esperada.toStdString()) << caso.caso;
        // The reader runs exactly once for a "-" value and never otherwise. For example, the "la
        // linea gana" case has deLaLinea "x" and expects zero reads.
        EXPECT_EQ(lecturas, caso.deLaLinea == "-" ? 1 : 0) << caso.caso;
        // This check runs while `variable` is still in scope. So the variable must have been
        // cleared by resolver, not by the end of the temporary environment.
        EXPECT_FALSE(qEnvironmentVariableIsSet(ContrasenaExterna::variable())) << caso.caso;
    }
}

// The start-up in a process of its own on a copy of the demo.
class ContrasenaExternaArranqueEnSuProceso : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        ASSERT_TRUE(programa.isValid());
    }

    struct Resultado {
        QString contrasena;
        QString sesion;
        QString hijo;
        QString bloque;
    };

    // Starts the program with the line as its only argument and QUINTARO_CARPETA pointed at the
    // temporary folder. The inherited password variable is removed first, so only the case's own
    // value, if it has one, reaches the program.
    Resultado arrancar(const QString& linea, const std::optional<QString>& variable, const QByteArray& entrada) {
        QProcess proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUINTARO_CARPETA"), programa.path());
        entorno.remove(QString::fromLatin1(ContrasenaExterna::variable()));
        if (variable) entorno.insert(QString::fromLatin1(ContrasenaExterna::variable()), *variable);
        proceso.setProcessEnvironment(entorno);
        proceso.start(QStringLiteral(QUINTARO_ARRANQUE), {linea});
        EXPECT_TRUE(proceso.waitForStarted()) << proceso.errorString().toStdString();
        proceso.write(entrada);
        // Closing the channel after writing lets the program reach end of input. This matters when
        // the input has no newline or is empty, as in the "sin fin" and "entrada vacia" cases.
        proceso.closeWriteChannel();
        EXPECT_TRUE(proceso.waitForFinished(60'000));
        EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
        Resultado resultado;
        for (const QByteArray& renglon : proceso.readAllStandardOutput().split('\n')) {
            const QString texto = QString::fromUtf8(renglon);
            const auto valor = [&texto](const char* clave) { return texto.mid(qsizetype(qstrlen(clave))); };
            if (texto.startsWith(QLatin1String("contrasena="))) resultado.contrasena = valor("contrasena=");
            if (texto.startsWith(QLatin1String("sesion="))) resultado.sesion = valor("sesion=");
            if (texto.startsWith(QLatin1String("hijo="))) resultado.hijo = valor("hijo=");
            if (texto.startsWith(QLatin1String("bloque="))) resultado.bloque = valor("bloque=");
        }
        return resultado;
    }

    QString linea(const QString& clave) const {
        // The password item brings its own ";". For example, linea("@Password=-;") gives
        // "...;@Usuario=mgomez;@Password=-;@Caja=1", and linea("") gives a line with no password
        // item.
        return QStringLiteral("@Server=%1;@DbName=ZANTAR_DEMO;@Usuario=mgomez;%2@Caja=1").arg(demo.servidor(), clave);
    }

    prueba::CopiaDemo demo;
    QTemporaryDir programa;
};

TEST_F(ContrasenaExternaArranqueEnSuProceso, LaContrasenaLlegaSinEstarEnLaLineaYNoLaHeredaNadie) {
    struct Caso {
        const char* caso;
        QString clave;  // the password item of the line
        std::optional<QString> variable;
        QByteArray entrada;
        QString esperada;
    };
    // Only the first input line counts: "\r\n" ends it and a trailing blank is kept. A ";" or "="
    // read from input is not split into items. "@Password = - ;" with blanks still means "-".
    const Caso casos[] = {
        {"entrada", "@Password=-;", std::nullopt, "s3cr;e=ta\n", "s3cr;e=ta"},
        {"entrada con CR LF y mas lineas", "@Password = - ;", std::nullopt, "clave con blancos \r\notra\n",
         "clave con blancos "},
        {"entrada sin fin de linea", "@Password=-;", std::nullopt, "sin fin", "sin fin"},
        {"entrada vacia", "@Password=-;", std::nullopt, "", ""},
        {"entrada antes que la variable", "@Password=-;", "del entorno", "de la entrada\n", "de la entrada"},
        {"variable", "", "del entorno", "no se lee\n", "del entorno"},
        {"la linea manda", "@Password=demo;", "del entorno", "no se lee\n", "demo"},
    };
    for (const Caso& caso : casos) {
        const Resultado r = arrancar(linea(caso.clave), caso.variable, caso.entrada);
        EXPECT_EQ(r.contrasena.toStdString(), caso.esperada.toStdString()) << caso.caso;
        EXPECT_EQ(r.sesion.toStdString(), "abierta") << caso.caso;
        EXPECT_EQ(r.hijo.toStdString(), "ausente") << caso.caso;
        // Nor does any process of the user that reads /proc/<pid>/environ.
        EXPECT_EQ(r.bloque.toStdString(), "ausente") << caso.caso;
    }
}

}  // namespace
