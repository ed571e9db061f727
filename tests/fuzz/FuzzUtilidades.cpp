// The utility component's amounts, numbers and codes, read under the
// workstations' regional settings.
#include "tests/support/DialogosGuion.h"
#include "Entrada.h"
#include "platform/RuntimeError.h"
#include "session/utility_component/Utilidades.h"
#include <QLocale>
#include <optional>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    return 0;
}

namespace {

// The amount read, or nothing when it overflowed; any other failure breaks
// the target.
std::optional<std::int64_t> leido(const utilidades::Utilidades& u, const QString& texto) {
    try {
        return u.importe(texto).diezmilesimos();
    } catch (const plataforma::RuntimeError& error) {
        fuzz::exigir(error.Number() == 6, "an amount fails with other than overflow", texto);
        return std::nullopt;
    }
}

// The input's digits as a mantissa "d,ddd" with an exponent the option
// picks, and the same number written out without one: the engines' exponent
// form reads exactly as the plain form does, overflow included.
void exponenteComoEscrito(const utilidades::Utilidades& u, const fuzz::Eleccion& e) {
    QString digitos;
    for (char c : e.resto)
        if (c >= '0' && c <= '9') digitos += QLatin1Char(c);
    if (digitos.isEmpty() || digitos.size() > 40) return;
    const int exponente = int(e.opcion % 61) - 30;
    const QString signo = e.resto.size() % 2 ? QStringLiteral("-") : QString();
    const QString conExponente =
        signo + digitos.left(1) + QLatin1Char(',') + digitos.mid(1) + QLatin1Char('E') + QString::number(exponente);
    const qsizetype punto = 1 + exponente;
    QString escrito;
    if (punto <= 0)
        escrito = QStringLiteral("0,") + QString(-punto, QLatin1Char('0')) + digitos;
    else if (punto >= digitos.size())
        escrito = digitos + QString(punto - digitos.size(), QLatin1Char('0'));
    else
        escrito = digitos.left(punto) + QLatin1Char(',') + digitos.mid(punto);
    fuzz::exigir(
        leido(u, conExponente) == leido(u, signo + escrito), "an exponent reads otherwise than the number written out",
        conExponente);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const fuzz::Eleccion e = fuzz::elegir(datos, largo);
    const QString texto = QString::fromUtf8(e.resto);
    prueba::DialogosGuion dialogos;
    const utilidades::Utilidades u(dialogos);
    (void)leido(u, texto);
    exponenteComoEscrito(u, e);
    try {
        (void)u.numero(texto);
    } catch (const plataforma::RuntimeError& error) {
        fuzz::exigir(error.Number() == 6, "a number fails with other than overflow", texto);
    }
    // A code is padded, never cut.
    const int ancho = e.opcion % 40;
    const QString codigo = u.codigo(texto, ancho);
    fuzz::exigir(codigo.endsWith(texto.trimmed()), "a code lost characters", texto);
    fuzz::exigir(codigo.size() >= ancho, "a code is narrower than its width", texto);
    fuzz::exigir(u.ajustar(texto, ancho).size() <= ancho, "a fitted text is wider than its column", texto);
    return 0;
}
