#include "platform/ado/ConnectionInterna.h"

#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/FlujoDatos.h"
#include "platform/ado/LexicoSql.h"
#include "platform/ado/PalabrasTransaccion.h"
#include "platform/ado/SeparadorSentencias.h"
#include "platform/ado/odbc/LectorResultados.h"
#include "platform/ado/odbc/SentenciaOdbc.h"
#include "platform/ado/odbc/TiposColumna.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace ado {

namespace {

// The query asking for `filas` rows at most, by a TOP that each engine's
// rewriting puts in its own form. Nothing for a text that is not one plain
// SELECT (a TOP of its own; a UNION, where it would bound only a part).
std::optional<QString> conTope(const QString& sentencia, SQLULEN filas) {
    const std::vector<LexicoSql::Token> tokens = LexicoSql::separar(sentencia);
    const auto n = static_cast<qsizetype>(tokens.size());
    const auto es = [&tokens, n](qsizetype i, const char* palabra) {
        return i < n && tokens[std::size_t(i)].es(palabra);
    };
    for (const LexicoSql::Token& t : tokens)
        if (t.es("UNION") || t.es("EXCEPT") || t.es("INTERSECT") || t.es("INTO")) return std::nullopt;
    qsizetype i = LexicoSql::siguiente(tokens, -1);
    if (!es(i, "SELECT")) return std::nullopt;
    if (const qsizetype j = LexicoSql::siguiente(tokens, i); es(j, "DISTINCT") || es(j, "ALL")) i = j;
    if (es(LexicoSql::siguiente(tokens, i), "TOP")) return std::nullopt;
    qsizetype tras = 0;  // where the words before it end
    for (qsizetype k = 0; k <= i; ++k) tras += tokens[std::size_t(k)].texto.size();
    return QString(sentencia).insert(tras, QStringLiteral(" TOP %1").arg(filas));
}

// What a statement of a command text asks of the embedded engine.
enum class Orden { Comenzar, Confirmar, Deshacer, Omitir, Ejecutar };

// Every statement these orders match begins with one of these words: any
// other is run, without reading the rest of it (a statement may hold
// thousands of literals).
bool puedeSerOrden(const QString& sentencia) {
    qsizetype inicio = 0;
    while (inicio < sentencia.size() && sentencia[inicio].isSpace()) ++inicio;
    qsizetype fin = inicio;
    while (fin < sentencia.size() && sentencia[fin].isLetter()) ++fin;
    const QStringView palabra = QStringView(sentencia).mid(inicio, fin - inicio);
    for (const char* orden : {"BEGIN", "SET", "COMMIT", "ROLLBACK", "IF"})
        if (palabra.compare(QLatin1String(orden), Qt::CaseInsensitive) == 0) return true;
    return false;
}

Orden ordenDe(const QString& sentencia) {
    if (!puedeSerOrden(sentencia)) return Orden::Ejecutar;
    const QString s = sentencia.simplified().toUpper();
    switch (ordenDeTransaccion(s)) {
        case OrdenTransaccion::Comenzar: return Orden::Comenzar;
        case OrdenTransaccion::Confirmar: return Orden::Confirmar;
        case OrdenTransaccion::Deshacer: return Orden::Deshacer;
        case OrdenTransaccion::Ninguna: break;
    }
    // SQLite has no counterpart of these, and a missing object is answered by
    // the statement that the guard would have let through.
    static const QRegularExpression omitir(
        QStringLiteral(R"(^(SET NOCOUNT (ON|OFF)|SET TRANSACTION .*|IF (NOT )?EXIST.*)$)"));
    if (omitir.match(s).hasMatch()) return Orden::Omitir;
    return Orden::Ejecutar;
}

// A text with several results opens the first, as ADO does; the later
// statements still run and count their rows.
void acumular(Connection::Interna::Resultado& total, Connection::Interna::Resultado&& parcial) {
    if (parcial.filas && !total.filas) total.filas = std::move(parcial.filas);
    if (parcial.afectadas >= 0) total.afectadas = (total.afectadas < 0 ? 0 : total.afectadas) + parcial.afectadas;
    if (parcial.ultima >= 0) total.ultima = parcial.ultima;
}

// ADO's empty restriction means none.
void restriccion(const QStringList& lista, int i, std::optional<QString>& destino) {
    if (i < lista.size() && !lista[i].isEmpty()) destino = lista[i];
}

// ODBC's catalogue calls take schema, table and column names as patterns,
// where "_" and "%" match any character and any text; ADO's restrictions
// name objects exactly. The driver's escape character (itself included)
// makes each a letter again; a driver without one gets the name as it is.
QString literalEnPatron(const QString& nombre, const QString& escape) {
    if (escape.isEmpty()) return nombre;
    QString literal;
    for (const QChar c : nombre) {
        if (c == u'_' || c == u'%' || escape == c) literal += escape;
        literal += c;
    }
    return literal;
}

void renombrar(TablaDatos& tabla, const char* de, const char* a) {
    for (auto& c : tabla.columnas)
        if (c.descripcion.nombre.compare(QLatin1String(de), Qt::CaseInsensitive) == 0)
            c.descripcion.nombre = QLatin1String(a);
}

// A text that may write: one of its statements begins with a writing verb.
// A verb inside a literal only costs the provider's checks.
bool escribe(const QString& texto) {
    static const QRegularExpression verbo(
        QStringLiteral(R"((^|[;\s])(insert|update|delete|merge|replace|create|drop|alter|begin|save)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return verbo.match(texto).hasMatch();
}

}  // namespace

odbc::VerificadorOdbc Connection::Interna::verificador() const {
    const Proveedor* p = proveedor.get();
    return odbc::VerificadorOdbc(
        errores,
        [p](Error& e) {
            if (p) p->normalizar(e);
        },
        p ? p->origen() : QStringLiteral("ADODB.Connection"), p ? p->textos() : odbc::Textos::Anchos);
}

// The error goes on the list as well: callers of a command learn of a
// failure from the list alone, and an empty one reads as success.
void Connection::Interna::exigirAbierta() const {
    if (abierta()) return;
    const Error cerrada{
        plataforma::numero::ConexionCerrada,
        QStringLiteral("La conexión no se puede usar para realizar esta operación. "
                       "Está cerrada o no es válida en este contexto."),
        QString(), 0, QStringLiteral("ADODB.Connection")};
    errores.Clear();
    errores.Add(cerrada);
    throw FallaDeDatos(cerrada);
}

void Connection::Interna::abrir(const QString& texto, const QString& usuario, const QString& contrasena) {
    const TextoConexion partes(texto);
    proveedor = Proveedor::elegir(partes, entorno.origenesDeDatos());
    // Whatever stops the attempt (no driver, no database, a refused login,
    // the session's set-up) is a failed connection to the program.
    const auto verificar = verificador().alConectar();
    // The provider's own refusal is raised before any check has recorded it;
    // the driver's refusals are on the list already.
    QString cadena;
    try {
        cadena = proveedor->cadenaOdbc(partes, usuario, contrasena, entorno.controladores());
    } catch (const FallaDeDatos& falla) {
        errores.Add(falla.error());
        throw;
    }
    conexion.emplace(entorno, cadena, connectionTimeout, verificar);
    try {
        proveedor->conectado(*conexion, verificar, connectionTimeout);
    } catch (...) {
        conexion.reset();  // half prepared: the connection does not count as open
        throw;
    }
    connectionString = texto;
    anidamiento = 0;
    tiposDeclarados_.clear();
    aplicarAislamiento();
    if (!defaultDatabase.isEmpty()) aplicarBaseActual();
}

Connection::Interna::~Interna() {
    for (Flujo::Datos* flujo : std::vector<Flujo::Datos*>(flujos)) flujo->soltar(true);
}

void Connection::Interna::cerrar() {
    for (Flujo::Datos* flujo : std::vector<Flujo::Datos*>(flujos)) flujo->soltar(true);
    conexion.reset();  // rolls back an open transaction
    anidamiento = 0;
    tiposDeclarados_.clear();
}

void Connection::Interna::aplicarAislamiento() {
    if (!abierta() || !proveedor->admiteAislamiento()) return;
    SQLULEN nivel = SQL_TXN_READ_COMMITTED;
    switch (isolationLevel) {
        case aislamiento::LecturaNoConfirmada: nivel = SQL_TXN_READ_UNCOMMITTED; break;
        case 65536: nivel = SQL_TXN_REPEATABLE_READ; break;
        case 1048576: nivel = SQL_TXN_SERIALIZABLE; break;
        default: break;
    }
    if (proveedor->enAislamiento(*conexion, nivel)) return;
    conexion->fijarEntero(SQL_ATTR_TXN_ISOLATION, nivel, verificador());
}

void Connection::Interna::aplicarBaseActual() {
    if (!abierta() || !proveedor->admiteBaseActual()) return;
    conexion->fijarTexto(SQL_ATTR_CURRENT_CATALOG, defaultDatabase, verificador());
}

Connection::Interna::Resultado Connection::Interna::ejecutarSentencia(const QString& sentencia) {
    exigirAbierta();
    const auto verificar = verificador();
    odbc::SentenciaOdbc s(*conexion, verificar, commandTimeout);
    s.ejecutar(sentencia);
    const auto ajustar = [this](odbc::DescripcionColumna& c) {
        proveedor->ajustarColumna(c, [this](const QString& t, const QString& k) { return tipoDeclarado(t, k); });
    };
    Resultado r;
    // A SQL Server batch reports each statement's result (and failure) in
    // turn: all of them are read, so no error is left unseen.
    do {
        Resultado parcial;
        if (s.columnas() > 0)
            parcial.filas = odbc::LectorResultados::leer(s, ajustar, proveedor->descripcion());
        else
            parcial.afectadas = parcial.ultima = static_cast<long>(s.filasAfectadas());
        acumular(r, std::move(parcial));
    } while (s.siguienteResultado());
    return r;
}

QString Connection::Interna::reescrita(const QString& sentencia) {
    return proveedor->reescribir(sentencia, [this](const QString& t, const QString& k) { return tipoDeclarado(t, k); });
}

// A control character never reaches the engine, whichever routine wrote
// the text or quoted its values: a NUL would cut the statement short on
// one engine and be refused by another, with a message no user can act on.
// The refusal goes on the list, as an engine's would, for the callers of a
// command.
void Connection::Interna::exigirSinControles(const QString& texto) {
    const auto prohibido = std::find_if(texto.begin(), texto.end(), plataforma::esControlProhibido);
    if (prohibido == texto.end()) return;
    const Error control = FallaDeDatos::registro(
        QStringLiteral("22021"), 0,
        QStringLiteral("Un texto de la operación contiene un carácter de control (código %1), que la base de datos "
                       "no admite: no se envió. Escríbalo de nuevo sin copiarlo de otro programa.")
            .arg(prohibido->unicode()),
        proveedor ? proveedor->origen() : QStringLiteral("ADODB.Connection"));
    errores.Clear();
    errores.Add(control);
    throw FallaDeDatos(control);
}

Connection::Interna::Resultado Connection::Interna::ejecutarTexto(const QString& texto) {
    exigirAbierta();
    exigirSinControles(texto);
    std::optional<EsperaAnunciada> espera;
    if (escribe(texto))
        prepararEscritura(espera);
    else
        proveedor->antesDeLeer(verificador());
    if (!proveedor->ejecutaPorSentencias()) return ejecutarSentencia(texto);
    Resultado total;
    for (const auto& tramo : SeparadorSentencias(SeparadorSentencias::Modo::Embebido).separar(texto)) {
        switch (ordenDe(tramo.sentencia)) {
            case Orden::Comenzar: comenzarDesdeTexto(); break;
            case Orden::Confirmar: confirmarDesdeTexto(); break;
            case Orden::Deshacer: deshacerDesdeTexto(); break;
            case Orden::Omitir: break;
            case Orden::Ejecutar: {
                Resultado parcial = ejecutarSentencia(reescrita(tramo.sentencia));
                if (parcial.filas) proveedor->nombrarColumnas(*parcial.filas, tramo.sentencia);
                acumular(total, std::move(parcial));
                break;
            }
        }
    }
    return total;
}

std::optional<QString> Connection::Interna::sentenciaUnica(const QString& texto) {
    if (!proveedor->ejecutaPorSentencias()) return texto;
    std::optional<QString> unica;
    for (const auto& tramo : SeparadorSentencias(SeparadorSentencias::Modo::Embebido).separar(texto)) {
        const Orden orden = ordenDe(tramo.sentencia);
        if (orden == Orden::Omitir) continue;
        if (orden != Orden::Ejecutar || unica) return std::nullopt;
        unica = tramo.sentencia;
    }
    return unica;
}

// A SQL Server batch may answer other results before its rows: they are
// passed over, as ADO opens the first that has rows. Those after it are left
// to the end of the rows.
bool Connection::Interna::abrirFlujo(const QString& texto, Flujo::Datos& datos, Flujo::Filas filas) {
    exigirAbierta();
    exigirSinControles(texto);
    const std::optional<QString> unica = sentenciaUnica(texto);
    if (!unica) {
        Resultado r = ejecutarTexto(texto);
        if (!r.filas) return false;
        datos.columnas = r.filas->columnas;
        datos.entera = std::move(r.filas);
        return true;
    }
    proveedor->antesDeLeer(verificador());
    datos.verificar = std::make_unique<odbc::VerificadorOdbc>(verificador());
    datos.sentencia = std::make_unique<odbc::SentenciaOdbc>(*conexion, *datos.verificar, commandTimeout);
    datos.interna = this;
    flujos.push_back(&datos);
    ejecutarFlujo(datos, *unica, filas);
    while (datos.sentencia->columnas() == 0)
        if (!datos.sentencia->siguienteResultado()) return false;
    const auto ajustar = [this](odbc::DescripcionColumna& c) {
        proveedor->ajustarColumna(c, [this](const QString& t, const QString& k) { return tipoDeclarado(t, k); });
    };
    TablaDatos nombrada;
    nombrada.columnas = odbc::LectorResultados::columnas(*datos.sentencia, ajustar, proveedor->descripcion());
    if (proveedor->ejecutaPorSentencias()) proveedor->nombrarColumnas(nombrada, *unica);
    datos.columnas = std::move(nombrada.columnas);
    datos.lector = std::make_unique<odbc::LectorPorBloques>(*datos.sentencia, datos.columnas);
    return true;
}

// A query of many rows is first asked for one row more than a block: most
// lists are smaller, and are then read whole in that one trip, as any other
// query. Only a larger one is asked again, from a cursor: a block per trip
// and one more to close it.
void Connection::Interna::ejecutarFlujo(Flujo::Datos& datos, const QString& sentencia, Flujo::Filas filas) {
    const auto escrita = [this](const QString& s) { return proveedor->ejecutaPorSentencias() ? reescrita(s) : s; };
    const SQLULEN porTramo = filas == Flujo::Filas::Muchas ? proveedor->filasPorTramo() : 0;
    if (porTramo == 0) {
        datos.sentencia->ejecutar(escrita(sentencia));
        return;
    }
    if (const std::optional<QString> tanteo = conTope(sentencia, porTramo + 1)) {
        datos.sentencia->ejecutar(escrita(*tanteo));
        const SQLLEN filasLeidas = datos.sentencia->filasAfectadas();
        if (filasLeidas >= 0 && SQLULEN(filasLeidas) <= porTramo) return;
        datos.sentencia = std::make_unique<odbc::SentenciaOdbc>(*conexion, *datos.verificar, commandTimeout);
    }
    proveedor->leerPorTramos(*conexion, true);
    const auto cursorHecho = qScopeGuard([this] { proveedor->leerPorTramos(*conexion, false); });
    datos.sentencia->ejecutarSola(escrita(sentencia));
}

void Connection::Interna::olvidarFlujo(Flujo::Datos& datos) {
    flujos.erase(std::remove(flujos.begin(), flujos.end(), &datos), flujos.end());
}

long Connection::Interna::ejecutarConParametros(const QString& sentencia, odbc::ParametrosOdbc& parametros) {
    exigirAbierta();
    std::optional<EsperaAnunciada> espera;
    prepararEscritura(espera);
    const auto verificar = verificador();
    odbc::SentenciaOdbc s(*conexion, verificar, commandTimeout);
    s.preparar(sentencia);
    parametros.vincular(s);
    s.ejecutarPreparada();
    return static_cast<long>(s.filasAfectadas());
}

Connection::Interna::EsperaAnunciada::EsperaAnunciada(const std::function<void(bool)>& aviso, bool& enCurso)
    : aviso_(aviso), enCurso_(enCurso) {
    enCurso_ = true;
    if (aviso_) aviso_(true);
}

Connection::Interna::EsperaAnunciada::~EsperaAnunciada() {
    enCurso_ = false;
    if (aviso_) aviso_(false);
}

// Inside a transaction the connection already holds the write lock; a wait
// already made covers the rest of the call (a batch's BEGIN).
void Connection::Interna::prepararEscritura(std::optional<EsperaAnunciada>& espera) {
    proveedor->antesDeEscribir(verificador());
    if (anidamiento > 0 || esperaAnunciada) return;
    if (!proveedor->escrituraBloqueada(*conexion)) return;
    espera.emplace(avisoEspera, esperaAnunciada);
    proveedor->esperarEscritura(verificador());
}

void Connection::Interna::fallarTransaccion(long nativo, const QString& descripcion) const {
    Error e = FallaDeDatos::registro(QStringLiteral("25000"), nativo, descripcion, {});
    verificador().fallar(e);
}

void Connection::Interna::exigirTransaccion(bool abierta) const {
    if (abierta && anidamiento == 0)
        verificador().fallar(Error{
            plataforma::numero::SinTransaccion,
            QStringLiteral("No hay ninguna transacción activa."),
            QStringLiteral("25000"),
            0,
            {}});
    if (!abierta && anidamiento > 0)
        verificador().fallar(Error{
            plataforma::numero::TransaccionActiva,
            QStringLiteral("Sólo puede haber una transacción activa en esta sesión."),
            QStringLiteral("25000"),
            0,
            {}});
}

void Connection::Interna::comenzar() {
    exigirAbierta();
    exigirTransaccion(false);
    std::optional<EsperaAnunciada> espera;
    prepararEscritura(espera);
    proveedor->comenzarTransaccion(*conexion, verificador(), commandTimeout);
    anidamiento = 1;
}

void Connection::Interna::terminar(bool confirmarla) {
    exigirAbierta();
    exigirTransaccion(true);
    const Corte corte = confirmarla && corteAlConfirmar ? corteAlConfirmar() : Corte::Ninguno;
    if (corte == Corte::AntesDeConfirmar) cortarEnlace();  // closing drops the transaction
    proveedor->terminarTransaccion(*conexion, confirmarla, verificador(), commandTimeout);
    anidamiento = 0;
    if (corte == Corte::TrasConfirmar) cortarEnlace();
}

// What the program sees when the link breaks around a COMMIT: a failed
// COMMIT on a connection that is gone.
void Connection::Interna::cortarEnlace() {
    cerrar();
    errores.Clear();
    verificador().fallar(FallaDeDatos::registro(
        QStringLiteral("08S01"), 0,
        QStringLiteral("Error de vínculo de comunicación: el servidor cerró la conexión "
                       "antes de responder"),
        proveedor ? proveedor->origen() : QString()));
}

void Connection::Interna::confirmar() { terminar(true); }

void Connection::Interna::deshacer() { terminar(false); }

void Connection::Interna::comenzarDesdeTexto() {
    if (anidamiento == 0)
        comenzar();
    else
        ++anidamiento;
}

void Connection::Interna::confirmarDesdeTexto() {
    if (anidamiento == 0)
        fallarTransaccion(
            nativo::ConfirmarSinTransaccion,
            QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (anidamiento > 1)
        --anidamiento;
    else
        confirmar();
}

void Connection::Interna::deshacerDesdeTexto() {
    if (anidamiento == 0)
        fallarTransaccion(
            nativo::DeshacerSinTransaccion,
            QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    deshacer();
}

TablaDatos Connection::Interna::tablas(const QStringList& restricciones) {
    return leerCatalogo(
        restricciones, false,
        [](odbc::SentenciaOdbc& s, const RestriccionesOdbc& r) { s.tablas(r.catalogo, r.esquema, r.objeto, r.cuarta); },
        {{"REMARKS", "DESCRIPTION"}});
}

TablaDatos Connection::Interna::columnas(const QStringList& restricciones) {
    return leerCatalogo(
        restricciones, true,
        [](odbc::SentenciaOdbc& s, const RestriccionesOdbc& r) {
            s.columnasDe(r.catalogo, r.esquema, r.objeto, r.cuarta);
        },
        {{"COLUMN_DEF", "COLUMN_DEFAULT"}, {"REMARKS", "DESCRIPTION"}});
}

// ADO's restrictions as an ODBC catalogue call takes them: an empty text
// means none, the catalogue counts only where the engine knows databases, and
// names are spelled as the engine's catalogue keeps them, never as patterns. The result's
// columns carry ADO's names.
TablaDatos Connection::Interna::leerCatalogo(
    const QStringList& restricciones, bool cuartaEsNombre,
    const std::function<void(odbc::SentenciaOdbc&, const RestriccionesOdbc&)>& llamar,
    std::initializer_list<std::pair<const char*, const char*>> nombresAdo) {
    exigirAbierta();
    RestriccionesOdbc r;
    if (proveedor->admiteBaseActual()) restriccion(restricciones, 0, r.catalogo);
    restriccion(restricciones, 1, r.esquema);
    restriccion(restricciones, 2, r.objeto);
    restriccion(restricciones, 3, r.cuarta);
    const QString escape = conexion->informacion(SQL_SEARCH_PATTERN_ESCAPE);
    if (r.esquema) r.esquema = literalEnPatron(*r.esquema, escape);
    if (r.objeto) r.objeto = literalEnPatron(proveedor->nombreEnCatalogo(*r.objeto), escape);
    if (cuartaEsNombre && r.cuarta) r.cuarta = literalEnPatron(proveedor->nombreEnCatalogo(*r.cuarta), escape);
    const auto verificar = verificador();
    odbc::SentenciaOdbc s(*conexion, verificar, commandTimeout);
    llamar(s, r);
    TablaDatos t = odbc::LectorResultados::leer(s, nullptr);
    renombrar(t, "TABLE_CAT", "TABLE_CATALOG");
    renombrar(t, "TABLE_SCHEM", "TABLE_SCHEMA");
    for (const auto& [de, a] : nombresAdo) renombrar(t, de, a);
    return t;
}

QStringList Connection::Interna::clavePrimaria(const QString& tabla) {
    exigirAbierta();
    const auto verificar = verificador();
    odbc::SentenciaOdbc s(*conexion, verificar, commandTimeout);
    s.clavePrimaria(proveedor->nombreEnCatalogo(tabla));
    const TablaDatos t = odbc::LectorResultados::leer(s, nullptr);
    QStringList claves;
    for (const auto& fila : t.filas)
        if (fila.size() > 3) claves << fila[3].texto();  // COLUMN_NAME
    return claves;
}

QString Connection::Interna::tipoDeclarado(const QString& tabla, const QString& columna) {
    if (!tiposDeclarados_.contains(tabla.toLower())) {
        QHash<QString, QString> tipos;
        const Errors antes = errores;
        try {
            const TablaDatos t = columnas({QString(), QString(), tabla, QString()});
            for (const auto& fila : t.filas)
                if (fila.size() > 5) tipos.insert(fila[3].texto().toLower(), fila[5].texto());  // TYPE_NAME
        } catch (const plataforma::RuntimeError&) {
            // Without the catalogue the column keeps the driver's typing, and
            // the query that asked has not failed.
            errores = antes;
        }
        tiposDeclarados_.insert(tabla.toLower(), tipos);
    }
    return tiposDeclarados_.value(tabla.toLower()).value(columna.toLower());
}

}  // namespace ado
