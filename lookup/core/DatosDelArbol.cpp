/*
 * Reads the tree lookup's rows and return values from the database through the main session's
 * connection. DatosDelArbol::filas copies every row of a statement into a Fila, and familias first
 * swaps in the fixed family statement. ramaDeFamilia and ramaAutomatica turn a Fila into a Rama,
 * raising error 9 when a column is missing. valorElegido and valorMarcado pick, by the returned
 * column's name, a table to query through valorDeTabla, or return the code itself.
 */
#include "lookup/core/DatosDelArbol.h"

#include "data/DB_Dll.h"
#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/Recordset.h"
#include "session/utility_component/Utilidades.h"

namespace consultas {

using plataforma::contiene;
using plataforma::esIgual;
using plataforma::RuntimeError;

namespace {

// The run-time error number that columna raises, which the header documents as error 9 for a row
// without the column asked for.
constexpr long FueraDeRango = 9;  // a row without the column asked for

// Each family's relative is found by the statement itself, so that the
// rows come in code order with every parent before its children.
const QString SentenciaFamilias =
    QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
    QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
    QStringLiteral(
        " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
        "Len(LTrim(RTrim(b.IdFamilia)))) ") +
    QStringLiteral(
        " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
        "ORDER BY IdFamilia");

// Every read of a row's column goes through here, so a short row raises an error instead of being
// read past its end.
const ado::Variant& columna(const DatosDelArbol::Fila& fila, int i) {
    if (i >= fila.size()) throw RuntimeError(FueraDeRango, QStringLiteral("Subíndice fuera del intervalo"));
    return fila[i];
}

}  // namespace

DatosDelArbol::DatosDelArbol(datos::DB_Dll& sesion, const utilidades::Utilidades& utilidades)
    : sesion_(sesion), utilidades_(utilidades) {}

bool DatosDelArbol::esDeFamilias(const QString& SQL) { return contiene(SQL, QStringLiteral("v_ta_familias")); }

// SQL is passed to the session by reference, so after this call the caller holds the statement as
// the session ran it.
QVector<DatosDelArbol::Fila> DatosDelArbol::filas(QString& SQL) const {
    QVector<Fila> leidas;
    ado::Recordset rs;
    sesion_.AbrirRecordset(SQL, rs, &sesion_.gCnn());
    // An empty result returns before FieldCount is read. Otherwise each row keeps all its columns
    // in order: 3 columns and 2 rows give 2 Filas of 3 values each.
    if (rs.BOF() && rs.EOF_()) return leidas;
    const long columnas = rs.FieldCount();
    for (; !rs.EOF_(); rs.MoveNext()) {
        Fila fila;
        fila.reserve(columnas);
        for (long i = 0; i < columnas; ++i) fila.append(rs.Fields(i).Value());
        leidas.append(fila);
    }
    return leidas;
}

QVector<DatosDelArbol::Fila> DatosDelArbol::familias(QString& SQL) const {
    // The caller's own statement is discarded and replaced, so after filas it holds the rewritten
    // family statement.
    SQL = SentenciaFamilias;
    return filas(SQL);
}

QString DatosDelArbol::texto(const Fila& fila, int i) const { return utilidades_.valor(columna(fila, i)); }

DatosDelArbol::Rama DatosDelArbol::ramaDeFamilia(const Fila& fila) const {
    Rama rama = ramaAutomatica(fila);
    // Column 2 is the statement's [relative] subquery. It is null for a family with no shorter
    // code sorting before it, and such a family stays at the root. For example, "0101" hangs under
    // "01", while "01" has no parent.
    const ado::Variant& pariente = columna(fila, 2);
    if (!pariente.esNulo()) rama.pariente = utilidades_.valor(pariente);
    return rama;
}

DatosDelArbol::Rama DatosDelArbol::ramaAutomatica(const Fila& fila) const {
    Rama rama;
    rama.codigo = texto(fila, 0);
    // Code "01" with description "Bebidas" shows as "01 - Bebidas".
    rama.texto = rama.codigo + QStringLiteral(" - ") + texto(fila, 1);
    return rama;
}

std::optional<QString> DatosDelArbol::valorDeTabla(
    const QString& tabla, const QString& codigo, const QString& columnaBuscada, const QString& campoDevuelto) const {
    ado::Recordset rs;
    // The field is read from rs only once the session reports a matching row.
    if (!sesion_.ExisteEnTabla(tabla, codigo, columnaBuscada, &rs, ado::tipo::BSTR, QString(), true))
        return std::nullopt;
    return utilidades_.valor(rs.Fields(campoDevuelto));
}

std::optional<QString> DatosDelArbol::valorElegido(const QString& campoDevuelto, const QString& codigo) const {
    // A family or position that is missing gives an empty value rather than none, so the window's
    // value is cleared.
    if (esIgual(campoDevuelto, QStringLiteral("IDFAMILIA")))
        return valorDeTabla(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo, QStringLiteral("IDFAMILIA"), campoDevuelto)
            .value_or(QString());
    if (esIgual(campoDevuelto, QStringLiteral("IDPOSICION")))
        return valorDeTabla(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), campoDevuelto)
            .value_or(QString());
    if (esIgual(campoDevuelto, QStringLiteral("CODIGO"))) {
        // A code that is both a cost centre and an account is the cost centre.
        if (auto centro = valorDeTabla(QStringLiteral("TA_CCOSTO"), codigo, QStringLiteral("CODIGO"), campoDevuelto))
            return centro;
        return valorDeTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("CODIGO"), campoDevuelto)
            .value_or(QString());
    }
    return std::nullopt;
}

std::optional<QString> DatosDelArbol::valorMarcado(const QString& campoDevuelto, const QString& codigo) const {
    // Families and codes need no query: a checked code is returned trimmed, even when no such row
    // exists.
    if (esIgual(campoDevuelto, QStringLiteral("IDFAMILIA")) || esIgual(campoDevuelto, QStringLiteral("CODIGO")))
        return codigo.trimmed();
    if (esIgual(campoDevuelto, QStringLiteral("IDPOSICION")))
        return valorDeTabla(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"), campoDevuelto);
    return std::nullopt;
}

}  // namespace consultas
