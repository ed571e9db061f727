/*
 * Builds SQL Server statement text for aggregate searches and column additions: MAX and MIN with
 * an optional WHERE, the last code, a filter skipping codes that start with 0, and ALTER TABLE ...
 * ADD with an optional named default. Table, column and type texts are joined in as given.
 */
#include "data/SentenciasAgregados.h"

#include "data/LiteralesSql.h"

namespace datos {

QString SentenciasAgregados::donde(const std::optional<QString>& condicion) {
    return condicion ? QStringLiteral(" WHERE ") + recortar(*condicion) : QString();
}

QString SentenciasAgregados::maximo(
    const QString& tabla, const QString& campo, const std::optional<QString>& condicion) {
    return QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS MAYOR FROM ") + tabla + donde(condicion);
}

QString SentenciasAgregados::minimo(
    const QString& tabla, const QString& campo, const std::optional<QString>& condicion) {
    // Only the MIN search carries the NOLOCK table hint.
    return QStringLiteral("SELECT MIN(") + campo + QStringLiteral(") AS MENOR FROM ") + tabla +
           QStringLiteral("  with(nolock) ") + donde(condicion);
}

QString SentenciasAgregados::ultimoCodigo(const QString& tabla, const QString& campo, const QString& condicion) {
    QString sentencia = QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS MAYOR FROM ") + tabla;
    // Blankness is judged on the trimmed condition, but the untrimmed one is appended; a condition
    // of "  " adds nothing.
    if (!recortar(condicion).isEmpty()) sentencia += QStringLiteral(" WHERE ") + condicion;
    return sentencia;
}

QString SentenciasAgregados::sinCodigosCero(const std::optional<QString>& condicion) {
    static const QString sinCero = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
    // A missing or empty condition gives " " plus the test, while "tipo=1" gives "tipo=1 and
    // substring(...)<>'0'". Because of ltrim, " 012" also counts as starting with 0.
    if (!condicion || condicion->isEmpty()) return u' ' + sinCero;
    return *condicion + QStringLiteral(" and ") + sinCero;
}

QString SentenciasAgregados::textoDefault(const ado::Variant& valor) {
    switch (valor.tipo()) {
        case ado::Variant::Tipo::Entero:
        case ado::Variant::Tipo::Doble:
        // Numbers go through numeroSql, so 2.5 gives "2.5"; any other kind goes in as its text,
        // with no quotes added.
        case ado::Variant::Tipo::Importe: return numeroSql(valor.aDouble());
        default: return valor.texto();
    }
}

QString SentenciasAgregados::agregarCampo(
    const QString& tabla, const QString& campo, const QString& tipo, bool permiteNulos,
    const std::optional<ado::Variant>& valorDefault) {
    const QString nulos = permiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
    const QString predeterminado = valorDefault
                                       ? QStringLiteral(" CONSTRAINT DF_") + recortar(tabla) + u'_' + recortar(campo) +
                                             QStringLiteral(" DEFAULT (") + textoDefault(*valorDefault) + u')'
                                       : QString();
    // For example, ("PEDIDOS","OBS","int",false,0) gives "ALTER TABLE dbo.PEDIDOS ADD OBS int Not
    // Null  CONSTRAINT DF_PEDIDOS_OBS DEFAULT (0)"; only the constraint name uses the trimmed
    // names.
    return QStringLiteral("ALTER TABLE dbo.") + tabla + QStringLiteral(" ADD ") + campo + u' ' + tipo + nulos +
           predeterminado;
}

}  // namespace datos
