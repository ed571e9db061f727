#pragma once

#include <QString>
#include <QTextDocument>

namespace plataforma::ui {

// A tooltip that shows its text as it was written. Qt takes a tooltip that
// looks like HTML for rich text: a reason typed as "<b>…</b>" would show
// bold, and an <img> would be loaded from disk. Such a text goes escaped;
// any other, untouched.
inline QString ayudaLiteral(const QString& texto) {
    return Qt::mightBeRichText(texto) ? Qt::convertFromPlainText(texto, Qt::WhiteSpaceNormal) : texto;
}

}  // namespace plataforma::ui
