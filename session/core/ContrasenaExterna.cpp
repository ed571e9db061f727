#include "session/core/ContrasenaExterna.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace sesion {

namespace {

// A password line longer than this is not a password; reading stops there
// rather than take in whatever is piped in.
constexpr qsizetype LargoMaximo = 4096;

// Keeps a terminal from echoing what is typed, for as long as it lives.
class SinEco {
public:
    explicit SinEco(int descriptor) : descriptor_(descriptor) {
        if (!isatty(descriptor_) || tcgetattr(descriptor_, &antes_) != 0) return;
        termios callado = antes_;
        callado.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        activo_ = tcsetattr(descriptor_, TCSAFLUSH, &callado) == 0;
    }
    ~SinEco() {
        if (activo_) tcsetattr(descriptor_, TCSAFLUSH, &antes_);
    }
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;

private:
    int descriptor_;
    termios antes_{};
    bool activo_ = false;
};

// Byte by byte, so that nothing after the line is taken from the input.
QByteArray leerLinea(int descriptor) {
    QByteArray linea;
    char c = 0;
    while (linea.size() < LargoMaximo) {
        const ssize_t leidos = ::read(descriptor, &c, 1);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos <= 0 || c == '\n') break;
        linea.append(c);
    }
    if (linea.endsWith('\r')) linea.chop(1);
    return linea;
}

// unsetenv takes the variable out of what the program and the programs it
// starts see, but the block the process started with stays in its memory,
// and /proc/<pid>/environ shows it to every process of the user: the
// value's bytes there are wiped first.
void borrarDelBloqueInicial(const char* nombre) {
    if (char* valor = std::getenv(nombre)) explicit_bzero(valor, std::strlen(valor));
}

}  // namespace

QString ContrasenaExterna::resolver(
    const QString& linea, const QString& deLaLinea, const std::function<QString()>& leerEntrada) {
    const QString delEntorno = qEnvironmentVariable(variable());
    const bool enEntorno = qEnvironmentVariableIsSet(variable());
    borrarDelBloqueInicial(variable());
    qunsetenv(variable());
    if (deLaLinea == QLatin1String("-")) return leerEntrada();
    // The key is looked for as the line's reading looks for it.
    if (enEntorno && !linea.contains(QLatin1String("@Password"), Qt::CaseInsensitive)) return delEntorno;
    return deLaLinea;
}

QString ContrasenaExterna::lineaDeEntradaEstandar() {
    const SinEco sinEco(STDIN_FILENO);
    return QString::fromLocal8Bit(leerLinea(STDIN_FILENO));
}

}  // namespace sesion
