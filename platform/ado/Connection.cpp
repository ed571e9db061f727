/*
 * Gives a database connection ADO's public shape: each method checks the open or closed state,
 * clears the error list where a command starts, and forwards the work to Interna. Interna holds
 * the ODBC link, the provider and the settings. It receives errors_ at construction, so both fill
 * one list. The connection text can only be changed while closed, and Open with an empty text uses
 * that stored text.
 */
#include "platform/ado/Connection.h"

#include "platform/RuntimeError.h"
#include "platform/ado/FallasAdo.h"
#include "platform/ado/ConnectionInterna.h"
#include "platform/ado/RecordsetDatos.h"
#include "platform/ado/TextoConexion.h"
#include "platform/ado/TrazaSql.h"

namespace ado {

namespace {

const QString origenConexion = QStringLiteral("ADODB.Connection");

[[noreturn]] void fallar(long numero, const QString& descripcion) {
    throw plataforma::RuntimeError(numero, descripcion, origenConexion);
}

}  // namespace

// errors_ is declared before d_, so it already exists when Interna takes it.
Connection::Connection() : d_(std::make_unique<Interna>(errors_)) {}

Connection::~Connection() = default;

Connection::Interna& Connection::interna() { return *d_; }

bool Connection::comparaTextosExactamente() const {
    // This is false while closed or while no provider has been chosen.
    return d_->abierta() && d_->proveedor && d_->proveedor->comparaTextosExactamente();
}

bool Connection::comparaTextosSiempreExactamente() const {
    return d_->abierta() && d_->proveedor && d_->proveedor->comparaTextosSiempreExactamente();
}

void Connection::Open(const QString& textoConexion, const QString& usuario, const QString& contrasena, long) {
    if (d_->abierta()) fallas::objetoAbierto(origenConexion);
    errors_.Clear();
    // Interna::abrir stores the text as the connection string only once the connection succeeds.
    const QString texto = textoConexion.isEmpty() ? d_->connectionString : textoConexion;
    d_->abrir(texto, usuario, contrasena);
}

void Connection::Close() {
    // Closing a closed connection raises 3704 rather than doing nothing.
    if (!d_->abierta()) fallas::objetoCerrado(origenConexion);
    d_->cerrar();
}

long Connection::State() const { return d_->abierta() ? estado::Abierto : estado::Cerrado; }

Recordset Connection::Execute(const QString& texto, long* registrosAfectados, long) {
    d_->exigirAbierta();
    errors_.Clear();
    TrazaSql::anotar(texto);
    // The counts are reset before the run, so a failing Execute leaves 0 and -1 instead of the
    // previous command's counts.
    if (registrosAfectados) *registrosAfectados = 0;
    filasUltimaSentencia_ = -1;
    Interna::Resultado r = d_->ejecutarTexto(texto);
    if (registrosAfectados) *registrosAfectados = r.afectadas;
    filasUltimaSentencia_ = r.ultima;
    // A text that returned no rows gives a closed recordset.
    if (!r.filas) return Recordset();
    return Recordset(Recordset::Datos::deTabla(std::move(*r.filas)));
}

QString Connection::ConnectionString() const { return d_->connectionString; }

void Connection::setConnectionString(const QString& texto) {
    if (d_->abierta()) fallas::objetoAbierto(origenConexion);
    d_->connectionString = texto;
}

long Connection::CursorLocation() const { return d_->cursorLocation; }
void Connection::setCursorLocation(long c) { d_->cursorLocation = c; }
long Connection::CommandTimeout() const { return d_->commandTimeout; }
// A negative time-out is stored as 0.
void Connection::setCommandTimeout(long segundos) { d_->commandTimeout = segundos < 0 ? 0 : segundos; }
long Connection::ConnectionTimeout() const { return d_->connectionTimeout; }
void Connection::setConnectionTimeout(long segundos) { d_->connectionTimeout = segundos < 0 ? 0 : segundos; }
long Connection::IsolationLevel() const { return d_->isolationLevel; }

void Connection::setIsolationLevel(long nivel) {
    // The level is stored even while closed: aplicarAislamiento does nothing then, and
    // Interna::abrir applies the level on opening.
    d_->isolationLevel = nivel;
    d_->aplicarAislamiento();
}

QString Connection::DefaultDatabase() const {
    // Until one is chosen, the database the connection text names.
    if (!d_->defaultDatabase.isEmpty() || !d_->abierta()) return d_->defaultDatabase;
    // For example, an open connection made with "Database=ventas" and no database chosen reports
    // "ventas".
    return TextoConexion(d_->connectionString).valor({QStringLiteral("Database"), QStringLiteral("Initial Catalog")});
}

void Connection::setDefaultDatabase(const QString& base) {
    // As with the isolation level, a database chosen while closed is applied when the connection
    // opens.
    d_->defaultDatabase = base;
    d_->aplicarBaseActual();
}

long Connection::BeginTrans() {
    d_->comenzar();
    // The level is always 1: Interna refuses a second BeginTrans with TransaccionActiva instead of
    // nesting.
    return 1;
}

void Connection::CommitTrans() { d_->confirmar(); }

void Connection::setCorteAlConfirmar(std::function<Corte()> corte) { d_->corteAlConfirmar = std::move(corte); }
void Connection::setAvisoEspera(std::function<void(bool esperando)> aviso) { d_->avisoEspera = std::move(aviso); }

void Connection::RollbackTrans() { d_->deshacer(); }

Recordset Connection::OpenSchema(long esquema, const QStringList& restricciones) {
    d_->exigirAbierta();
    errors_.Clear();
    if (esquema == esquema::Tablas) return Recordset(Recordset::Datos::deTabla(d_->tablas(restricciones)));
    if (esquema == esquema::Columnas) return Recordset(Recordset::Datos::deTabla(d_->columnas(restricciones)));
    // Any other schema raises 3219; fallar never returns, so the function needs no return value
    // here.
    fallar(plataforma::numero::NoPermitido, QStringLiteral("El proveedor no admite el esquema %1.").arg(esquema));
}

}  // namespace ado
