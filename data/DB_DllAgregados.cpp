// The session object's aggregates (largest, smallest, last code) and its
// column maintenance (whether a column exists, its length, adding it).

#include "data/DB_Dll.h"

#include "data/LiteralesSql.h"
#include "data/NombresDB_Dll.h"
#include "data/SentenciasAgregados.h"
#include "platform/Aplicacion.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"

namespace datos {

// ---- Aggregates and column maintenance ------------------------------------------

std::optional<ado::Variant> DB_Dll::valorAgregado(const QString& sentencia, const QString& campo) {
    ado::Recordset filas;
    filas.Open(sentencia, gCnn(), ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly, -1);
    if (filas.State() == ado::estado::Cerrado || filas.BOF()) return std::nullopt;
    filas.MoveFirst();
    return filas.Fields(campo).Value();
}

// A number stored as a number is taken as it is: its text carries the
// workstation's decimal comma, which the "." reading would cut short.
// Anything else (codes, texts) is read from its leading number.
ado::Variant DB_Dll::numeroDelValor(const ado::Variant& valor) const {
    switch (valor.tipo()) {
        case ado::Variant::Tipo::Entero:
        case ado::Variant::Tipo::Doble:
        case ado::Variant::Tipo::Importe: return ado::Variant(valor.aDouble());
        default: return ado::Variant(valorNumerico(recortar(utilidades_.valor(valor))));
    }
}

ado::Variant DB_Dll::BuscaMaximo(
    const QString& QueTabla, const QString& QueCampo, const std::optional<ado::Variant>& Tipo,
    ado::Variant* Condicion) {
    std::optional<QString> condicion;
    if (Condicion) condicion = Condicion->texto();
    // Extending the condition twice cannot change the maximum, so a condition
    // that still lets a "0" code through (an OR in it) ends here instead of
    // asking the same question for ever.
    bool sinCodigosCero = false;
    for (;;) {
        // 1.-2.
        const std::optional<ado::Variant> mayor =
            valorAgregado(SentenciasAgregados::maximo(QueTabla, QueCampo, condicion), QStringLiteral("MAYOR"));
        if (!mayor) return {};
        const bool vistaArticulos = QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0;
        if (vistaArticulos && !sinCodigosCero && recortar(utilidades_.valor(*mayor)).startsWith(u'0')) {
            condicion = SentenciasAgregados::sinCodigosCero(condicion);
            if (Condicion) *Condicion = ado::Variant(*condicion);
            sinCodigosCero = true;
            continue;
        }
        if (Tipo && Tipo->aDouble() == 7) return mayor->esNulo() ? ado::Variant(QString()) : *mayor;
        return numeroDelValor(*mayor);
    }
}

ado::Variant DB_Dll::BuscaMinimo(
    const QString& QueTabla, const QString& QueCampo, const std::optional<ado::Variant>& /*Tipo*/,
    const std::optional<ado::Variant>& Condicion) {
    std::optional<QString> condicion;
    if (Condicion) condicion = Condicion->texto();
    const std::optional<ado::Variant> menor =
        valorAgregado(SentenciasAgregados::minimo(QueTabla, QueCampo, condicion), QStringLiteral("MENOR"));
    if (!menor) return {};
    return numeroDelValor(*menor);
}

ado::Variant DB_Dll::BuscaUltimoCodigo(
    const QString& QueTabla, const QString& QueCampo, const ado::Variant& /*Tipo*/, const QString& Condicion) {
    const std::optional<ado::Variant> mayor =
        valorAgregado(SentenciasAgregados::ultimoCodigo(QueTabla, QueCampo, Condicion), QStringLiteral("MAYOR"));
    if (!mayor) return {};
    return numeroDelValor(*mayor);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // Oracle's catalogue is not asked.
    if (contiene(principal().gProveedor, QStringLiteral("ORACLE"))) return true;
    bool existe = false;
    ado::Recordset columnas;
    ejecutarPasos(
        {
            [&] {
                columnas = gCnn().OpenSchema(ado::esquema::Columnas, {gDBName, QString(), Tabla, QString()});
            },
            [&] { existe = hayEnCatalogo(columnas, QStringLiteral("COLUMN_NAME"), recortar(Campo)); },
        },
        [&](const RuntimeError& error) {
            return principal().TratamientoErrores(error, std::nullopt, QStringLiteral("VerificaCampos"));
        });
    return existe;
}

long DB_Dll::LargoCampoDB(const QString& Tabla, const QString& Campo, long predeterminado) {
    long largo = 0;
    ado::Recordset columnas;
    // A question the caller asks on the side: the list keeps what the last
    // command left in it.
    const ado::Errors antes = gCnn().errors();
    ejecutarSaltandoErrores({
        [&] {
            columnas = gCnn().OpenSchema(ado::esquema::Columnas, {gDBName, QString(), Tabla, Campo});
        },
        [&] {
            for (; !columnas.EOF_(); columnas.MoveNext()) {
                const QString nombre = recortar(utilidades_.valor(columnas.Fields(QStringLiteral("COLUMN_NAME"))));
                if (nombre.compare(recortar(Campo), Qt::CaseInsensitive) != 0) continue;
                largo = static_cast<long>(columnas.Fields(QStringLiteral("COLUMN_SIZE")).Value().aEntero());
                break;
            }
        },
    });
    gCnn().errors() = antes;
    return largo > 0 ? largo : predeterminado;
}

void DB_Dll::AddField(
    const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
    const std::optional<ado::Variant>& ValorDefault) {
    QString sentencia;
    ejecutarPasos(
        {
            // 1.-2.
            [&] { sentencia = SentenciasAgregados::agregarCampo(Tabla, Campo, Tipo, PermiteNulos, ValorDefault); },
            // A refused statement raises nothing: its errors stay in gCnn.
            [&] { EjecutaConsultaSQL(sentencia); },
        },
        [&](const RuntimeError& error) {
            return principal().TratamientoErrores(error, std::nullopt, QStringLiteral("errAddField"));
        });
}

bool DB_Dll::VerCampoDB(
    const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
    const std::optional<ado::Variant>& ValorDefault) {
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

}  // namespace datos
