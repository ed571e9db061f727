/*
 * Tells whether a statement begins, confirms or undoes a transaction by matching the whole text
 * against three anchored patterns that ignore case. The patterns are compiled once, as statics.
 */
#include "platform/ado/PalabrasTransaccion.h"

#include <QRegularExpression>

namespace ado {

OrdenTransaccion ordenDeTransaccion(const QString& sentencia) {
    constexpr auto opciones = QRegularExpression::CaseInsensitiveOption;
    // \z, not $: a final line feed would otherwise pass for the end.
    static const QRegularExpression comenzar(
        QStringLiteral(R"(\A(BEGIN (TRAN|TRANSACTION)( \w+)?|SET TRANSACTION)\z)"), opciones);
    static const QRegularExpression confirmar(
        QStringLiteral(R"(\ACOMMIT( (TRAN|TRANSACTION|WORK))?( \w+)?\z)"), opciones);
    static const QRegularExpression deshacer(
        QStringLiteral(R"(\AROLLBACK( (TRAN|TRANSACTION|WORK))?( \w+)?\z)"), opciones);
    // The patterns hold single literal spaces, so "commit work" is Confirmar, while "COMMIT  WORK"
    // (two spaces) is Ninguna.
    if (comenzar.match(sentencia).hasMatch()) return OrdenTransaccion::Comenzar;
    if (confirmar.match(sentencia).hasMatch()) return OrdenTransaccion::Confirmar;
    if (deshacer.match(sentencia).hasMatch()) return OrdenTransaccion::Deshacer;
    return OrdenTransaccion::Ninguna;
}

}  // namespace ado
