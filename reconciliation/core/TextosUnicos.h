#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace conciliacion {

// Texts held once each, numbered in the order they came. A text that comes as
// a copy of one held (a reader's repeated text, a memo's) is found by where
// its characters are, without reading them: the copy held keeps them alive
// and unchanged, so the same place and length is the same text. (That holds
// for every text the program makes; one over borrowed characters,
// QString::fromRawData, would not keep them alive, and none is ever given.)
// Any other is found by its text.
class TextosUnicos {
public:
    // Its number; a text not held yet is held at the end.
    qsizetype lugar(const QString& texto);
    // Held at the end without looking for an equal one (its caller gives
    // each once); its number.
    qsizetype agregar(const QString& texto);

    const QString& operator[](qsizetype lugar) const { return textos_[lugar]; }
    const QStringList& textos() const { return textos_; }
    qsizetype size() const { return textos_.size(); }
    void vaciar();

private:
    QStringList textos_;
    QHash<QString, qsizetype> lugares_;  // its number plus one
    QHash<const QChar*, qsizetype> porDireccion_;
};

}  // namespace conciliacion
