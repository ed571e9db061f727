#include "session/core/AjustesLeidos.h"

#include "data/DB_Dll.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "session/utility_component/Utilidades.h"

namespace sesion {

namespace {

bool esAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// Letters without case or accents, trailing blanks away: any collation an
// engine may give the column tells apart at least what this tells apart.
QString sinDiferenciasDeCotejo(const QString& texto) {
    QString plano;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) plano += c;
    while (plano.endsWith(u' ')) plano.chop(1);
    return plano.toCaseFolded();
}

}  // namespace

// The engine says, row by row, whether the column's collation ignores case
// for that key: the key equals both its upper-case and lower-case forms.
QString AjustesLeidos::sentencia(const QString& tabla) {
    return QStringLiteral(
               "SELECT CLAVE, VALOR, valoraux, CASE WHEN CLAVE = UPPER(CLAVE) AND CLAVE = LOWER(CLAVE) "
               "THEN 1 ELSE 0 END AS SINMAYUSCULAS FROM ") +
           tabla + QStringLiteral(" with(nolock) ");
}

void AjustesLeidos::leer(datos::DB_Dll& sesion, const QString& tabla, const utilidades::Utilidades& util) {
    const QString de = sesion.gServidor + u'\n' + sesion.gDBName + u'\n' + tabla;
    if (de == leidaDe_) return;
    olvidar();
    leidaDe_ = de;
    tabla_ = tabla.trimmed();
    // A reading on the side: the connection's error list keeps what the
    // last command left in it.
    const ado::Errors antes = sesion.gCnn().errors();
    try {
        ado::Recordset rs;
        // As AbrirRecordset would send it: synonyms, and Oracle's names.
        rs.Open(
            sesion.fuenteDeRecordset(sesion.SS_TSinonimos(sentencia(tabla))), sesion.gCnn(), ado::cursor::ForwardOnly,
            ado::bloqueo::ReadOnly);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const ado::Variant clave = rs.Fields(0L).Value();
            if (clave.esNulo()) continue;
            filas_.append(
                {clave.texto(),
                 sinDiferenciasDeCotejo(clave.texto()),
                 util.valor(rs.Fields(3L)).trimmed() == QLatin1String("1"),
                 {util.valor(rs.Fields(1L)), util.valor(rs.Fields(2L))}});
        }
        rs.Close();
        leida_ = true;
    } catch (const plataforma::RuntimeError&) {
        filas_.clear();
        // A connection not open yet is asked again once it is; a table it
        // could not read is not.
        if (sesion.gCnn().State() != ado::estado::Abierto) leidaDe_.clear();
    }
    sesion.gCnn().errors() = antes;
}

void AjustesLeidos::olvidar() {
    leidaDe_.clear();
    tabla_.clear();
    filas_.clear();
    leida_ = false;
}

void AjustesLeidos::alEjecutar(const QString& sentencia) {
    if (!tabla_.isEmpty() && sentencia.contains(tabla_, Qt::CaseInsensitive)) olvidar();
}

AjustesLeidos::Respuesta AjustesLeidos::buscar(const QString& clave) const {
    if (!leida_) return {};
    for (const Fila& f : filas_)
        if (f.clave == clave) return {Respuesta::Tipo::Hallada, f.ajuste};
    const QString plana = sinDiferenciasDeCotejo(clave);
    const Fila* hallada = nullptr;
    bool dudosa = false;
    for (const Fila& f : filas_) {
        if (f.plana != plana) continue;
        const bool mismaSinMayusculas =
            f.sinMayusculas && esAscii(f.clave) && esAscii(clave) && f.clave.compare(clave, Qt::CaseInsensitive) == 0;
        if (mismaSinMayusculas && !hallada)
            hallada = &f;
        else
            dudosa = true;
    }
    if (dudosa) return {};
    if (hallada) return {Respuesta::Tipo::Hallada, hallada->ajuste};
    return {Respuesta::Tipo::Falta, {}};
}

}  // namespace sesion
