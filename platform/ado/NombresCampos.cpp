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

// Surrogates are left out: a character beyond the basic plane folds to
// another beyond it, so two names equal ignoring case still hash alike.
std::size_t NombresCampos::Dispersion::operator()(QStringView nombre) const {
    std::size_t h = 1469598103934665603ull;
    for (const QChar c : nombre) {
        if (c.isSurrogate()) continue;
        const char16_t u = c.unicode();
        const char16_t plegado = u < 0x80 ? char16_t(u >= u'A' && u <= u'Z' ? u + 32 : u) : QChar::toCaseFolded(u);
        h = (h ^ plegado) * 1099511628211ull;
    }
    return h;
}

}  // namespace ado
