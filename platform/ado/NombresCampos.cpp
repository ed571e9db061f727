#include "platform/ado/NombresCampos.h"

#include <QChar>

namespace ado {

NombresCampos::NombresCampos(const std::vector<QString>& nombres) {
    posiciones_.reserve(nombres.size());
    for (std::size_t i = 0; i < nombres.size(); ++i) posiciones_.emplace(nombres[i], static_cast<qsizetype>(i));
}

qsizetype NombresCampos::posicion(QStringView nombre) const {
    const auto hallado = posiciones_.find(nombre);
    return hallado == posiciones_.end() ? -1 : hallado->second;
}

namespace {

char16_t minusculaAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

}  // namespace

// Names are mostly ASCII, which is compared here directly; from the first
// other character that differs, Qt's comparison ignoring case decides.
bool NombresCampos::Igualdad::operator()(QStringView a, QStringView b) const {
    if (a.size() == b.size()) {
        qsizetype i = 0;
        for (; i < a.size(); ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x == y) continue;
            if (x >= 0x80 || y >= 0x80) break;
            if (minusculaAscii(x) != minusculaAscii(y)) return false;
        }
        if (i == a.size()) return true;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Surrogates are left out: a character beyond the basic plane folds to
// another beyond it, so two names equal ignoring case still hash alike.
std::size_t NombresCampos::Dispersion::operator()(QStringView nombre) const {
    std::size_t h = 1469598103934665603ull;
    for (const QChar c : nombre) {
        if (c.isSurrogate()) continue;
        const char16_t u = c.unicode();
        const char16_t plegado = u < 0x80 ? minusculaAscii(u) : QChar::toCaseFolded(u);
        h = (h ^ plegado) * 1099511628211ull;
    }
    return h;
}

}  // namespace ado
