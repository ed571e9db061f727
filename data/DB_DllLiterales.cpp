// The session object's SQL literals, type tests and object names.

#include "data/DB_Dll.h"

#include "data/LiteralesSql.h"
#include "data/NombresDB_Dll.h"
#include "platform/Aplicacion.h"
#include "platform/ado/Codigos.h"

#include <QLocale>

namespace datos {

namespace {

// The error that the name helpers throw when a name lacks the part they must cut.
RuntimeError argumentoInvalido() {
    return RuntimeError(numero::ArgumentoInvalido, QStringLiteral("Llamada a procedimiento o argumento no válido"));
}

}  // namespace

// ---- SQL literals and names ------------------------------------------------------

namespace {

// Reads the type as a double and compares it with each code in turn; an empty list gives false.
bool codigoEntre(const ado::Variant& tipo, std::initializer_list<int> codigos) {
    const double codigo = tipo.aDouble();
    for (int c : codigos)
        if (codigo == c) return true;
    return false;
}

}  // namespace

bool DB_Dll::adodate(const ado::Variant& Qtype) {
    namespace t = ado::tipo;
    return codigoEntre(Qtype, {t::Date, t::DBDate, t::DBTime, t::DBTimeStamp, t::DBFileTime, t::FileTime});
}

bool DB_Dll::ADOText(const ado::Variant& Qtype) {
    namespace t = ado::tipo;
    return codigoEntre(Qtype, {t::BSTR, t::Char, t::WChar, t::VarChar, t::LongVarChar, t::VarWChar, t::LongVarWChar});
}

bool DB_Dll::ADONumeric(const ado::Variant& Qtype) {
    namespace t = ado::tipo;
    return codigoEntre(
        Qtype, {t::SmallInt, t::Integer, t::Single, t::Double, t::Decimal, t::TinyInt, t::UnsignedTinyInt,
                t::UnsignedSmallInt, t::UnsignedInt, t::BigInt, t::UnsignedBigInt, t::Numeric});
}

bool DB_Dll::ADOCurrency(const ado::Variant& Qtype) { return codigoEntre(Qtype, {ado::tipo::Currency}); }

bool DB_Dll::ADOBoolean(const ado::Variant& Qtype) { return codigoEntre(Qtype, {ado::tipo::Boolean}); }

// Dates and texts take a single quote and every other type takes none, so a numeric column's value
// is written bare.
QString DB_Dll::ADOComilla(const ado::Variant& Qtype) {
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

// A Tipo of "@" gives a number, "'" gives a quoted text, and any other Tipo gives the value's text
// unchanged. A null becomes "0" for numbers and NULL otherwise.
ado::Variant DB_Dll::SQLValue(ado::Variant Valor, const QString& Tipo) {
    const bool numerico = Tipo == QLatin1String("@");
    // A null is never quoted.
    if (Valor.esNulo()) return ado::Variant(numerico ? QStringLiteral("0") : QStringLiteral("NULL"));
    // A number with "." as decimal point, whatever the workstation uses.
    if (numerico) {
        // The amount is formatted with the workstation's decimal point, and commas are then turned
        // into dots, so 12,5 becomes 12.5.
        const QChar decimal = QLocale().decimalPoint().at(0);
        return ado::Variant(utilidades_.reemplazar(
            utilidades_.importe(Valor.texto()).texto(decimal), QStringLiteral(","), QStringLiteral(".")));
    }
    // A quoted text keeps its own quotes as doubled quotes.
    if (Tipo == QLatin1String("'"))
        return ado::Variant(QStringLiteral("'") + comillasSql(Valor.texto()) + QStringLiteral("'"));
    // No quotes are added and no embedded quotes are doubled here.
    return ado::Variant(Valor.texto());
}

// With two or more dots, StripOwner cuts before the first dot and also changes rsName, so
// "srv.dbo.t" becomes "dbo.t". Otherwise rnPart 0 takes the part before the dot ("dbo.t" gives
// "dbo") and throws when there is no dot. Any other rnPart takes the part after the dot, or the
// whole name when there is none.
QString DB_Dll::stSTF(QString& rsName, std::int16_t rnPart) {
    if (rsName.count(QLatin1Char('.')) >= 2) return StripOwner(rsName);
    const qsizetype punto = rsName.indexOf(QLatin1Char('.'));
    if (rnPart == 0) {
        if (punto < 0) throw argumentoInvalido();
        return rsName.left(punto);
    }
    return punto < 0 ? rsName : rsName.mid(punto + 1);
}

// A name with a blank gets brackets unless it already starts with "[", so "Mis Datos" becomes
// "[Mis Datos]".
QString DB_Dll::AddBrackets(const QString& rObjName) {
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QStringLiteral("[") + rObjName + QStringLiteral("]");
    return rObjName;
}

// "clientes ->srv" gives "clientes". An arrow at the very start has no blank before it and throws.
QString DB_Dll::StripConnect(const QString& rsTblName) {
    const qsizetype flecha = rsTblName.indexOf(QStringLiteral("->"));
    if (flecha < 0) return rsTblName;
    // The blank expected before the arrow goes too.
    if (flecha < 1) throw argumentoInvalido();
    return rsTblName.left(flecha - 1);
}

// Drops the first and the last character, so "[Mis Datos]" gives "Mis Datos". A lone "[" throws.
QString DB_Dll::StripBrackets(const QString& rsObjName) {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    if (rsObjName.size() < 2) throw argumentoInvalido();
    return rsObjName.mid(1, rsObjName.size() - 2);
}

// Changes the argument in place and also returns it: "dbo.t" becomes "t", and a name without a dot
// is left as it is.
QString DB_Dll::StripOwner(QString& rsTblName) {
    const qsizetype punto = rsTblName.indexOf(QLatin1Char('.'));
    if (punto >= 0) rsTblName = rsTblName.mid(punto + 1);
    return rsTblName;
}

// Keeps the folder without its last separator, so "C:\datos\b.mdb" gives "C:\datos". A bare file
// name gives an empty text.
QString DB_Dll::StripFileName(const QString& rsFileName) {
    // Either separator: paths come from Windows lists and from this system.
    const qsizetype barra =
        std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    return barra < 0 ? QString() : rsFileName.left(barra);
}

}  // namespace datos
