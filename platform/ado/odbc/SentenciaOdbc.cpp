#include "platform/ado/odbc/SentenciaOdbc.h"

#include "platform/ado/odbc/FormaTexto.h"

#include <array>
#include <vector>

namespace ado::odbc {

namespace {

// An optional catalogue argument in the form of the call: absent is a null
// pointer (no restriction).
template <class Forma>
class ArgumentoCatalogo {
public:
    explicit ArgumentoCatalogo(const std::optional<QString>& valor) {
        if (valor) texto_.emplace(*valor);
    }
    auto* puntero() { return texto_ ? texto_->puntero() : nullptr; }
    SQLSMALLINT largo() const { return texto_ ? static_cast<SQLSMALLINT>(texto_->largo()) : 0; }

private:
    std::optional<typename Forma::Argumento> texto_;
};

// A call that takes a statement's text: SQLExecDirect, SQLPrepare.
template <class Ancha, class Estrecha>
SQLRETURN conTexto(Textos textos, SQLHSTMT h, const QString& texto, Ancha ancha, Estrecha estrecha) {
    return segunTextos(textos, ancha, estrecha, [&](auto llamada, auto forma) {
        auto t = forma.argumento(texto);
        return llamada(h, t.puntero(), static_cast<SQLINTEGER>(t.largo()));
    });
}

}  // namespace

SentenciaOdbc::SentenciaOdbc(ConexionOdbc& conexion, const VerificadorOdbc& verificar, long segundosEspera)
    : h_(ManejadorOdbc<SQL_HANDLE_STMT>::asignar(conexion.get())),
      verificar_(verificar),
      textos_(conexion.textos()),
      conexion_(conexion),
      segundos_(segundosEspera < 0 ? 0 : segundosEspera),
      ajustes_(conexion.ajustesPara(segundos_)) {
    if (!h_) verificar_(SQL_ERROR, SQL_HANDLE_DBC, conexion.get());
    // Not every driver keeps a time-out; one that refuses it runs without.
    const long propio = conexion.tiempoPropio() ? segundos_ : 0;
    SQLSetStmtAttr(h_.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(propio)), 0);
}

// The session's settings go in front of the statement, in the same message:
// the engine runs them in turn, each statement with the time-out set before
// it, and a failure anywhere undoes them all. Their own answers, which have
// no rows, are passed over.
void SentenciaOdbc::ejecutar(const QString& texto) {
    if (ajustes_.isEmpty()) {
        comprobar(conTexto(textos_, h_.get(), texto, SQLExecDirectW, SQLExecDirect));
        return;
    }
    comprobar(conTexto(
        textos_, h_.get(), ajustes_.join(QStringLiteral("; ")) + QStringLiteral("; ") + texto, SQLExecDirectW,
        SQLExecDirect));
    for (qsizetype i = 0; i < ajustes_.size(); ++i) comprobar(SQLMoreResults(h_.get()));
    ajustesHechos();
}

void SentenciaOdbc::ejecutarSola(const QString& texto) {
    tomarAjustesAparte();
    comprobar(conTexto(textos_, h_.get(), texto, SQLExecDirectW, SQLExecDirect));
}

// A prepared statement cannot carry them: they go first, a statement of
// their own. A catalogue call takes the session as it is (it reads no date
// the program wrote) and leaves them to the next statement.
void SentenciaOdbc::tomarAjustesAparte() {
    if (ajustes_.isEmpty()) return;
    const auto s = ManejadorOdbc<SQL_HANDLE_STMT>::asignar(conexion_.get());
    if (!s) verificar_(SQL_ERROR, SQL_HANDLE_DBC, conexion_.get());
    verificar_(
        conTexto(textos_, s.get(), ajustes_.join(QStringLiteral("; ")), SQLExecDirectW, SQLExecDirect), SQL_HANDLE_STMT,
        s.get());
    ajustesHechos();
}

void SentenciaOdbc::ajustesHechos() {
    conexion_.ajustesTomados(segundos_);
    ajustes_.clear();
}

void SentenciaOdbc::preparar(const QString& texto) {
    tomarAjustesAparte();
    comprobar(conTexto(textos_, h_.get(), texto, SQLPrepareW, SQLPrepare));
}

DescripcionColumna SentenciaOdbc::describir(SQLUSMALLINT columna, bool conTipo) const {
    DescripcionColumna d;
    SQLSMALLINT largoNombre = 0, anulable = 0;
    d.nombre = segunTextos(textos_, SQLDescribeColW, SQLDescribeCol, [&](auto llamada, auto forma) {
        using Forma = decltype(forma);
        std::array<typename Forma::Caracter, 512> nombre{};
        comprobar(llamada(
            h_.get(), columna, nombre.data(), static_cast<SQLSMALLINT>(nombre.size()), &largoNombre,
            conTipo ? &d.tipoSql : nullptr, &d.tamano, &d.decimales, conTipo ? &anulable : nullptr));
        return Forma::leer(nombre.data());
    });
    return d;
}

void SentenciaOdbc::ejecutarPreparada() { comprobar(SQLExecute(h_.get())); }

SQLSMALLINT SentenciaOdbc::columnas() const {
    SQLSMALLINT n = 0;
    comprobar(SQLNumResultCols(h_.get(), &n));
    return n;
}

SQLLEN SentenciaOdbc::filasAfectadas() const {
    SQLLEN n = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(h_.get(), &n))) return -1;
    return n;
}

bool SentenciaOdbc::siguienteFila() { return comprobar(SQLFetch(h_.get())) != SQL_NO_DATA; }

bool SentenciaOdbc::siguienteResultado() { return comprobar(SQLMoreResults(h_.get())) != SQL_NO_DATA; }

QString SentenciaOdbc::atributoTexto(SQLUSMALLINT columna, SQLUSMALLINT campo) const {
    return segunTextos(textos_, SQLColAttributeW, SQLColAttribute, [&](auto llamada, auto forma) {
        using Forma = decltype(forma);
        std::array<typename Forma::Caracter, 512> buffer{};
        SQLSMALLINT largo = 0;
        if (!SQL_SUCCEEDED(llamada(
                h_.get(), columna, campo, buffer.data(), static_cast<SQLSMALLINT>(sizeof buffer), &largo, nullptr)))
            return QString();
        return Forma::leer(buffer.data());
    });
}

SQLLEN SentenciaOdbc::atributoNumero(SQLUSMALLINT columna, SQLUSMALLINT campo) const {
    SQLLEN valor = 0;
    comprobar(SQLColAttribute(h_.get(), columna, campo, nullptr, 0, nullptr, &valor));
    return valor;
}

// Long texts come in pieces; each call fills the buffer but for its
// terminating zero. The indicator counts bytes. The pieces are joined before
// they are read: a character may be cut between two of them. A result reads
// a text per cell: the buffer is not cleared first (the driver writes what
// it answers), and a text that comes whole is made straight from it.
bool SentenciaOdbc::leerTexto(SQLUSMALLINT columna, QString& valor) {
    return segunTextos(textos_, [&](auto forma) {
        using Forma = decltype(forma);
        std::vector<typename Forma::Caracter> acumulado;
        std::array<typename Forma::Caracter, 4096 / sizeof(typename Forma::Caracter)> buffer;
        constexpr auto bytes = static_cast<SQLLEN>(sizeof buffer);
        for (;;) {
            SQLLEN indicador = 0;
            const SQLRETURN rc =
                comprobar(SQLGetData(h_.get(), columna, Forma::tipoC, buffer.data(), bytes, &indicador));
            if (rc == SQL_NO_DATA) break;
            if (indicador == SQL_NULL_DATA) return false;
            const bool truncado = indicador == SQL_NO_TOTAL || indicador >= bytes;
            const std::size_t caracteres =
                truncado ? buffer.size() - 1 : static_cast<std::size_t>(indicador) / sizeof(typename Forma::Caracter);
            if (!truncado && acumulado.empty()) {
                valor = caracteres == 0 ? QString() : Forma::leer(buffer.data(), static_cast<qsizetype>(caracteres));
                return true;
            }
            acumulado.insert(acumulado.end(), buffer.begin(), buffer.begin() + caracteres);
            if (rc == SQL_SUCCESS || !truncado) break;
        }
        valor = Forma::leer(acumulado.data(), static_cast<qsizetype>(acumulado.size()));
        return true;
    });
}

bool SentenciaOdbc::leerFijo(SQLUSMALLINT columna, SQLSMALLINT tipoC, void* destino, SQLLEN largo) {
    SQLLEN indicador = 0;
    comprobar(SQLGetData(h_.get(), columna, tipoC, destino, largo, &indicador));
    return indicador != SQL_NULL_DATA;
}

void SentenciaOdbc::tablas(
    const std::optional<QString>& catalogo, const std::optional<QString>& esquema, const std::optional<QString>& tabla,
    const std::optional<QString>& tipos) {
    llamarCatalogo(SQLTablesW, SQLTables, {catalogo, esquema, tabla, tipos});
}

void SentenciaOdbc::columnasDe(
    const std::optional<QString>& catalogo, const std::optional<QString>& esquema, const std::optional<QString>& tabla,
    const std::optional<QString>& columna) {
    llamarCatalogo(SQLColumnsW, SQLColumns, {catalogo, esquema, tabla, columna});
}

// SQLTables and SQLColumns take the same four arguments, wide or narrow.
void SentenciaOdbc::llamarCatalogo(
    CatalogoAncho ancha, CatalogoEstrecho estrecha, const std::array<std::optional<QString>, 4>& valores) {
    segunTextos(textos_, ancha, estrecha, [&](auto llamada, auto forma) {
        using Argumento = ArgumentoCatalogo<decltype(forma)>;
        Argumento a(valores[0]), b(valores[1]), c(valores[2]), d(valores[3]);
        comprobar(llamada(
            h_.get(), a.puntero(), a.largo(), b.puntero(), b.largo(), c.puntero(), c.largo(), d.puntero(), d.largo()));
    });
}

void SentenciaOdbc::clavePrimaria(const QString& tabla) {
    segunTextos(textos_, SQLPrimaryKeysW, SQLPrimaryKeys, [&](auto llamada, auto forma) {
        ArgumentoCatalogo<decltype(forma)> t(tabla);
        comprobar(llamada(h_.get(), nullptr, 0, nullptr, 0, t.puntero(), t.largo()));
    });
}

void SentenciaOdbc::vincular(
    SQLUSMALLINT posicion, SQLSMALLINT tipoC, SQLSMALLINT tipoSql, SQLULEN tamano, SQLSMALLINT decimales, void* valor,
    SQLLEN largo, SQLLEN* indicador) {
    comprobar(SQLBindParameter(
        h_.get(), posicion, SQL_PARAM_INPUT, tipoC, tipoSql, tamano, decimales, valor, largo, indicador));
}

}  // namespace ado::odbc
