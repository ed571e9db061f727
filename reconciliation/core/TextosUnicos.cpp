/*
 * Interns texts: lugar finds or adds one and returns its zero-based number, while agregar appends
 * without updating either lookup table.
 */
#include "reconciliation/core/TextosUnicos.h"

namespace conciliacion {

qsizetype TextosUnicos::lugar(const QString& texto) {
    // Characters at the same place but with a different length are not taken as the same text.
    if (const auto mismo = porDireccion_.constFind(texto.constData()); mismo != porDireccion_.constEnd())
        if (textos_[*mismo].size() == texto.size()) return *mismo;
    qsizetype& numero = lugares_[texto];  // 0 for a text not held yet
    if (numero == 0) {
        numero = agregar(texto) + 1;
        porDireccion_.insert(textos_.back().constData(), numero - 1);
    }
    return numero - 1;
}

qsizetype TextosUnicos::agregar(const QString& texto) {
    textos_.append(texto);
    return textos_.size() - 1;
}

void TextosUnicos::vaciar() {
    textos_.clear();
    lugares_.clear();
    porDireccion_.clear();
}

}  // namespace conciliacion
