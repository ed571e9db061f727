/*
 * Reads and writes the key/value rows of the settings table and loads the company settings at
 * start-up. Cfg and CfgQZ both go through leerClave, which first asks an AjustesLeidos cache and
 * sends its own SELECT only when the cache says to ask. Each reading runs as a chain of steps
 * whose failures are handed to the session's error treatment. CargaConfiguracion fills
 * global.gConfiguracion one key per step, and ConectarEstadisticas points and opens the statistics
 * session before reading its TimeOut. GrabaCfgQZ writes one statistics row and then makes that
 * session's cache forget what it read.
 */
#include "session/core/Configuracion.h"

#include "data/LiteralesSql.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Recordset.h"
#include "session/core/Global.h"

#include <cmath>
#include <limits>

namespace sesion {

namespace {

const QString kEstadisticas = QStringLiteral("QZ_ESTADISTICAS");
const QString kClaveEstadisticas = QStringLiteral("KV_PARAMETRICOS");
// The time-out ConectarEstadisticas leaves in global.gTimeOut when the statistics session cannot
// be opened or its TimeOut setting reads 0.
constexpr std::int16_t kTimeOutPorDefecto = 360;
// Equals 16776960, the default that ConfiguracionEmpresa::CFondo starts with; CargaConfiguracion
// puts it back when a stored colour comes out 0.
constexpr std::int32_t kFondoPorDefecto = 0xFFFF00;

// Callers pass the key already trimmed; the comparison ignores letter case, so "[fecha desde]"
// counts as a date key too.
bool esClaveDeFecha(const QString& clave) {
    return clave.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0 ||
           clave.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0;
}

// The key goes between quotes: a quote inside it is doubled, so a key can
// never end the literal.
QString sentenciaLectura(const QString& tabla, const QString& clave) {
    const QString limpia = clave.trimmed();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = '") + datos::comillasSql(limpia) + QLatin1Char('\'');
    // For a date key the whole statement is upper-cased, table name and quoted key included; the
    // quote doubling has already been done, so upper-casing cannot undo it.
    return esClaveDeFecha(limpia) ? sql.toUpper() : sql;
}

// The table read once answers what it can; a date key (its statement is
// sent upper-cased) and a key memory cannot settle get their own statement.
AjustesLeidos::Respuesta deLoLeido(Global& global, AjustesLeidos& leidos, datos::DB_Dll& sesion, const QString& clave) {
    // A date key skips the cache entirely and answers with a default Respuesta.
    if (esClaveDeFecha(clave.trimmed())) return {};
    // Both the search and the cache's key are the trimmed text, so " PERIODO" and "PERIODO" find
    // the same setting.
    leidos.leer(sesion, global.gTablaConfiguracion, global.gUtilidades);
    return leidos.buscar(clave.trimmed());
}

// Cfg and CfgQZ: the same reading on one session or the other.
QString leerClave(
    Global& global, datos::DB_Dll& sesion, AjustesLeidos& leidos, const QString& clave, QString& aux,
    const QString& lugar) {
    using Tipo = AjustesLeidos::Respuesta::Tipo;
    QString respuesta;
    QString sql;
    AjustesLeidos::Respuesta leido;
    ado::Recordset rs;
    // Only Ignore goes on; any other answer, Retry included, gives up with "":
    // a settings table that is not there would otherwise be asked for again
    // and again.
    const auto tratar = [&](const plataforma::RuntimeError& error) {
        const int contestada = global.DB.TratamientoErrores(error, std::nullopt, lugar);
        return contestada == plataforma::SeguirConElSiguiente ? contestada : 0;
    };
    // completo is false when a step failed and tratar gave up. The recordset is then closed if a
    // step left it open, and "" is returned, so "" tells a failed read apart from a missing key's
    // " ".
    const bool completo = plataforma::ejecutarPasos(
        {[&] {
             if (global.gTablaConfiguracion.trimmed().isEmpty())
                 global.gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
         },
         [&] { sql = sentenciaLectura(global.gTablaConfiguracion, clave); },
         [&] { leido = deLoLeido(global, leidos, sesion, clave); },
         [&] {
             // Only a Preguntar answer touches the database; Hallada and Falta are settled from
             // the cache without opening the recordset.
             if (leido.tipo == Tipo::Preguntar) sesion.AbrirRecordset(sql, rs);
         },
         [&] {
             if (leido.tipo == Tipo::Hallada) {
                 respuesta = leido.ajuste.valor;
                 aux = leido.ajuste.aux;
             } else if (leido.tipo == Tipo::Falta || rs.BOF()) {
                 respuesta = QStringLiteral(" ");
                 aux.clear();
             } else {
                 respuesta = global.gUtilidades.valor(rs.Fields(QStringLiteral("Valor")));
                 aux = global.gUtilidades.valor(rs.Fields(QStringLiteral("ValorAux")));
             }
         },
         [&] {
             // Closed only in the branch that opened it, so the recordset is never closed without
             // having been opened.
             if (leido.tipo == Tipo::Preguntar) sesion.CierraRecordset(rs);
         },
         [&] {
             // A THEME that is missing reads " ", which trims to empty, so it becomes "1". A
             // failed read never gets here and still returns "".
             if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && respuesta.trimmed().isEmpty())
                 respuesta = QStringLiteral("1");
         }},
        tratar);
    if (completo) return respuesta;
    // Clean-up after a failure: the state test avoids closing a recordset that was never opened or
    // is already closed.
    plataforma::ejecutarSaltandoErrores({[&] {
        if (rs.State() != ado::estado::Cerrado) rs.Close();
    }});
    return QString();
}

// ---- Conversions of the settings' texts -----------------------------------

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Exact match in any letter case, with no trimming: " SI" gives false.
bool banderaSi(const QString& valor) { return igual(valor, "SI"); }
bool banderaSiRecortado(const QString& valor) { return igual(valor.trimmed(), "SI"); }
// True unless the trimmed text is NO, so a missing key (" ") or a failed read ("") both leave the
// flag on.
bool banderaNoEsNo(const QString& valor) { return !igual(valor.trimmed(), "NO"); }
// False for a blank text or for the untrimmed text NO in any letter case; any other text turns the
// flag on.
bool banderaPuestaYNoNo(const QString& valor) { return !(valor.trimmed().isEmpty() || igual(valor, "NO")); }

// The leading whole number, as the 16-bit integer the suite keeps; beyond that
// range it overflows (error 6) and the setting keeps its default.
std::int16_t entero16(const utilidades::Utilidades& util, const QString& valor) {
    // Example: "40000" is above 32767, so entero16 throws. The step that called it is passed over,
    // and the member keeps the value it had.
    const long n = util.numero(valor);
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        throw plataforma::RuntimeError(
            plataforma::numero::Desbordamiento, QStringLiteral("Overflow"), QStringLiteral("CargarConfiguracion"));
    return static_cast<std::int16_t>(n);
}

std::int32_t color(const utilidades::Utilidades& util, const QString& valor) {
    // The amount is rounded to the nearest whole number before the 32-bit range check;
    // "16776960.4" gives 16776960.
    const double d = std::nearbyint(util.importe(valor).aDouble());
    if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        throw plataforma::RuntimeError(
            plataforma::numero::Desbordamiento, QStringLiteral("Overflow"), QStringLiteral("CargarConfiguracion"));
    return static_cast<std::int32_t>(d);
}

// ---- CargarConfiguracion's pieces ----------------------------------------

class CargaConfiguracion {
public:
    // Holds references into global, so the Global must outlive this object; carpeta_ is copied.
    CargaConfiguracion(Global& global, const QString& carpeta)
        : g_(global), u_(global.gUtilidades), c_(global.gConfiguracion), carpeta_(carpeta) {}

    void ejecutar() {
        // Set before any reading, so leerClave's default of "TA_CONFIGURACION" never applies
        // during the load. Each lambda below is its own step, passed over when it fails: one
        // unreadable key does not stop the others, and its member keeps its struct default.
        g_.gTablaConfiguracion = QStringLiteral("ta_configuracion");
        plataforma::ejecutarSaltandoErrores(
            {[this] { c_.MostrarStockenConsultas = banderaSi(u_.valor(ado::Variant(cfg("MostrarStockenConsultas")))); },
             [this] { c_.TituloClientes = cfg("TituloClientes").trimmed(); },
             [this] { c_.TituloProveedores = cfg("TituloProveedores").trimmed(); },
             [this] { c_.ArchivoDocTareas = carpeta_ + QStringLiteral("QZDOCTareas.qzt"); },
             [this] { c_.ExigeClaveConsultaLikeArticulos = banderaSi(cfg("EXIGECLAVECONSULTALIKEARTICULOS")); },
             [this] { c_.UsaConsultaLike = banderaSi(cfg("UsaConsultaLike")); },
             [this] { c_.CantidadDecimales = cfg("CantidadDecimales"); },
             [this] { leerConfidencialidad(); },
             [this] { c_.UsaMultilesMonedas = banderaSi(cfg("UsaMultilesMonedas")); },
             [this] { c_.UsaFacturaProforma = banderaSi(cfg("UsaFacturaProforma")); },
             [this] { c_.UsaCCosto = banderaSi(cfg("USACCOSTO")); },
             [this] { c_.UsaStkStockUdKg = banderaSi(cfg("USA_STK_STOCK_UDKG")); },
             [this] { leerUsuario(); },
             [this] {
                 // Covers a user row whose UNegocio is empty.
                 if (c_.UNegocio.isEmpty()) c_.UNegocio = QStringLiteral("   1");
             },
             [this] { c_.UnidadDeMedidaM3 = cfg("UNIDADDEMEDIDA_M3").trimmed(); },
             [this] { c_.UnidadDeMedidaBL = cfg("UNIDADDEMEDIDA_BL").trimmed(); },
             [this] { c_.UnidadDeMedidaKG = cfg("UNIDADDEMEDIDA_KG").trimmed(); },
             [this] { c_.Periodo = entero16(u_, cfg("PERIODO")); },
             [this] { c_.RazonSocialPorUneg = banderaSiRecortado(cfg("RazonSocialPorUneg")); },
             [this] { c_.ValidaCodigoBarra = banderaSiRecortado(cfg("VALIDACODIGOBARRA")); },
             [this] { c_.CFondo = color(u_, cfg("CFondo")); },
             [this] {
                 // Any stored colour that converts to 0 gets the default background back.
                 if (c_.CFondo == 0) c_.CFondo = kFondoPorDefecto;
             },
             [this] { c_.CLetra = color(u_, cfg("CLetra")); },
             [this] { c_.ModuloOrdenDeTrabajo = banderaNoEsNo(cfg("ModuloOrdenDeTrabajo")); },
             [this] { c_.VModificaCPrecio = banderaPuestaYNoNo(cfg("V_ModificaCPrecio")); },
             [this] { c_.CModificaCPrecio = banderaPuestaYNoNo(cfg("C_ModificaCPrecio")); },
             [this] { c_.Maderera = banderaPuestaYNoNo(cfg("MADERERA")); },
             [this] { c_.MadTiras = cfg("MAD_TIRAS").trimmed(); },
             [this] { c_.MadP2 = cfg("MAD_P2").trimmed(); },
             [this] { c_.MadML = cfg("MAD_ML").trimmed(); },
             [this] { c_.MadM2 = cfg("MAD_M2").trimmed(); },
             [this] { c_.MadHojas = cfg("MAD_HOJAS").trimmed(); },
             [this] { c_.MadMLP2 = cfg("MAD_ML_P2").trimmed(); },
             [this] { c_.MadM2P2 = cfg("MAD_M2_P2").trimmed(); },
             [this] { c_.MadMLM2 = cfg("MAD_ML_M2").trimmed(); },
             [this] { c_.CuentaCtroDist = cfg("CuentaCtroDist").trimmed(); },
             [this] { c_.MaxDto = u_.importe(cfg("MaxDto").trimmed()); },
             [this] { c_.MaxDtoProforma = u_.importe(cfg("MaxDtoProforma").trimmed()); },
             [this] { c_.PideClaveStockNeg = banderaPuestaYNoNo(cfg("PideClave_StockNeg")); },
             [this] { c_.PideClaveMarkUpBase = banderaPuestaYNoNo(cfg("PideClave_MarkUpBase")); },
             [this] { c_.PideClaveLimiteCredito = banderaPuestaYNoNo(cfg("PideClave_LimiteCredito")); },
             [this] { c_.SSBloqueoActivo = banderaSi(cfg("SS_BloqueoActivo")); },
             [this] { c_.UtilizarFechaDia = banderaSi(cfg("UTILIZARFECHADIA")); },
             [this] { c_.AsignacionAutomaticaDeLoteING = banderaSi(cfg("AsignacionAutomaticaDeLoteING")); },
             [this] { c_.AsignacionAutomaticaDeLoteINGOP = banderaSi(cfg("AsignacionAutomaticaDeLoteINGOP")); },
             [this] { c_.CondIvaEmpresa = entero16(u_, cfg("CONDIVAEMPRESA")); },
             [this] {
                 // The fallback chain: CONDIVAEMPRESA, then CONDIVA when the first comes out 0,
                 // then 1 when both are 0.
                 if (c_.CondIvaEmpresa == 0) c_.CondIvaEmpresa = entero16(u_, cfg("CONDIVA"));
             },
             [this] {
                 if (c_.CondIvaEmpresa == 0) c_.CondIvaEmpresa = 1;
             },
             [this] { c_.TopDefault = cfg("Top_Default"); },
             [this] {
                 // Both a missing key (" ") and a failed read ("") give "1000".
                 if (c_.TopDefault.trimmed().isEmpty()) c_.TopDefault = QStringLiteral("1000");
             }});
    }

private:
    // The auxiliary value is read and dropped.
    QString cfg(const char* clave) { return Cfg(g_, QString::fromLatin1(clave)); }

    // The reader answers "" when it could not read the setting (a missing
    // key reads " "): ordinary users are then kept to the restricted
    // counterparts rather than shown what the company may keep confidential.
    void leerConfidencialidad() {
        const QString valor = cfg("SS_CONFIDENCIALIDAD");
        c_.SSConfidencialidad = banderaSi(valor);
        // Example: a failed read ("") turns the session's confidentiality on even though
        // SSConfidencialidad stays false; a missing key (" ") leaves it off.
        g_.DB.gConfidencialidad = valor.isEmpty() || c_.SSConfidencialidad;
    }

    // The logged-in user's own row: business unit, and whether the pro-forma
    // invoice the company allows is also allowed to this user.
    void leerUsuario() {
        // The user name goes in with its quotes doubled, so the name cannot close the literal.
        QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '") +
                      datos::comillasSql(g_.gUsuarioLogeado) + QLatin1Char('\'');
        ado::Recordset rs;
        g_.DB.AbrirRecordset(sql, rs);
        // With no row for the user, UNegocio and UsaFacturaProforma keep the values they already
        // had.
        if (!rs.BOF()) {
            c_.UNegocio = u_.valor(rs.Fields(QStringLiteral("UNegocio")));
            if (c_.UsaFacturaProforma)
                c_.UsaFacturaProforma = rs.Fields(QStringLiteral("verproforma")).Value().aBooleano();
        }
        g_.DB.CierraRecordset(rs);
    }

    Global& g_;
    const utilidades::Utilidades& u_;
    ConfiguracionEmpresa& c_;
    QString carpeta_;
};

// The statistics session: the main session's server and provider, its own
// database and fixed user.
void apuntarEstadisticas(Global& global) {
    datos::DB_Dll& est = global.gEstadisticas();
    // Every statistics session uses the SQL Server OLE DB provider, whatever provider the main
    // session uses; only the server comes from the main session.
    est.gProveedor = datos::DB_Dll::pSQLOLEDB();
    est.gServidor = global.DB.gServidor;
    est.gDBName = kEstadisticas;
    est.gUsuario = kEstadisticas;
    est.gUserPassWord = kClaveEstadisticas;
}

bool estadisticasAbiertas(Global& global) {
    datos::DB_Dll& est = global.gEstadisticas();
    // Both the session's flag and the connection's own state must say open.
    return est.gOpenFlag && est.gCnn().State() == ado::estado::Abierto;
}

void leerTimeOut(Global& global) {
    // A TimeOut that overflows 16 bits throws here, and gTimeOut keeps whatever
    // ConectarEstadisticas set. When it reads 0, the key is written back with that 0 under group
    // "BaseDeDatos", trimmed.
    global.gTimeOut = entero16(global.gUtilidades, CfgQZ(global, QStringLiteral("TimeOut")));
    if (global.gTimeOut == 0)
        GrabaCfgQZ(
            global, QStringLiteral("TimeOut"), ado::Variant(static_cast<int>(global.gTimeOut)), QString(), false,
            QStringLiteral("BaseDeDatos"), true);
}

}  // namespace

QString Cfg(Global& global, const QString& clave, QString& aux) {
    // With the main session closed, the reading returns "" at once, without touching the cache or
    // the database.
    if (!global.DB.gOpenFlag) return QString();
    return leerClave(global, global.DB, global.gAjustesEmpresa, clave, aux, QStringLiteral("Cfg"));
}

QString Cfg(Global& global, const QString& clave) {
    QString aux;
    return Cfg(global, clave, aux);
}

QString CfgQZ(Global& global, const QString& clave, QString& aux) {
    // Unlike Cfg, there is no open-session test here; a closed statistics session fails inside the
    // steps and reads "".
    return leerClave(global, global.gEstadisticas(), global.gAjustesEstadisticas, clave, aux, QStringLiteral("CfgQZ"));
}

QString CfgQZ(Global& global, const QString& clave) {
    QString aux;
    return CfgQZ(global, clave, aux);
}

void GrabaCfgQZ(
    Global& global, const QString& clave, const ado::Variant& valor, const QString& aux, bool politicaNegocio,
    const QString& grupo, bool recortar) {
    datos::DB_Dll& est = global.gEstadisticas();
    const utilidades::Utilidades& u = global.gUtilidades;
    // The statistics database is assumed to hold its settings under the same table name as the
    // company database. The lookup uses the key as given, while the row stores it trimmed and
    // upper-cased.
    QString sql = QStringLiteral("SELECT * FROM ") + global.gTablaConfiguracion +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = '") + datos::comillasSql(clave) + QLatin1Char('\'');
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores(
        {[&] { est.AbrirRecordset(sql, rs, &est.gCnn(), ado::cursor::Dynamic, ado::bloqueo::Optimistic); },
         [&] {
             // No row for the key means a new one; otherwise the first row found is overwritten.
             if (rs.BOF())
                 rs.AddNew();
             else
                 rs.MoveFirst();
         },
         [&] { rs.Fields(QStringLiteral("Grupo")).setValue(u.valor(ado::Variant(grupo))); },
         [&] { rs.Fields(QStringLiteral("Clave")).setValue(clave.trimmed().toUpper()); },
         [&] {
             const QString texto = u.valor(valor);
             rs.Fields(QStringLiteral("Valor")).setValue(recortar ? texto.trimmed() : texto);
         },
         [&] { rs.Fields(QStringLiteral("PoliticaNegocio")).setValue(politicaNegocio); },
         [&] {
             if (!aux.isEmpty()) rs.Fields(QStringLiteral("ValorAux")).setValue(aux.trimmed());
         },
         [&] { rs.Update(); }, [&] { est.CierraRecordset(rs); }});
    // The cache is forgotten even when a step failed, so the next CfgQZ reads the table again.
    global.gAjustesEstadisticas.olvidar();
}

void ConectarEstadisticas(Global& global) {
    // Set first, so a failed connection or a failed TimeOut read still leaves 360.
    global.gTimeOut = kTimeOutPorDefecto;
    plataforma::ejecutarSaltandoErrores(
        {[&] {
             // A previous statistics connection is closed before the session is pointed anew.
             if (estadisticasAbiertas(global)) global.gEstadisticas().gCnn().Close();
         },
         [&] { apuntarEstadisticas(global); },
         [&] { global.gEstadisticas().OpenServerADODB(false, 3, QString(), true, false); },
         [&] {
             // The inner steps are passed over one by one, so a failed setDefaultDatabase still
             // lets the TimeOut be read.
             if (!estadisticasAbiertas(global)) return;
             plataforma::ejecutarSaltandoErrores(
                 {[&] { global.gEstadisticas().gCnn().setDefaultDatabase(kEstadisticas); },
                  [&] { leerTimeOut(global); }});
         }});
    // Catches the TimeOut written back as 0 by leerTimeOut, so gTimeOut is never left at 0.
    if (global.gTimeOut == 0) global.gTimeOut = kTimeOutPorDefecto;
}

// A fresh loader for each call; it holds no state beyond the call.
void CargarConfiguracion(Global& global, const QString& carpeta) { CargaConfiguracion(global, carpeta).ejecutar(); }

}  // namespace sesion
