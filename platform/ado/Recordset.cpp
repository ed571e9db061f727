/*
 * Implements a client-side recordset whose rows, fields and cursor live in a heap Datos object
 * owned through d_. Open runs the text on the connection's internal object and takes the returned
 * table whole. Each Field in Datos::campos holds a pointer back to this recordset and to its cell
 * in the current row, so apuntarCampos must run after every move, row append or change of owner.
 * Assigning a field snapshots the row and marks it in asignados, and AddNew appends an empty row.
 * Update turns these into a parameterized INSERT or UPDATE on tablaOrigen, and CancelUpdate undoes
 * them in memory.
 */
#include "platform/ado/Recordset.h"

#include "platform/RuntimeError.h"
#include "platform/ado/FallasAdo.h"
#include "platform/ado/ConnectionInterna.h"
#include "platform/ado/OrigenActualizable.h"
#include "platform/ado/RecordsetDatos.h"
#include "platform/ado/TrazaSql.h"
#include "platform/ado/odbc/ParametrosOdbc.h"

namespace ado {

namespace {

// Every error raised here carries this as its source.
const QString origenRecordset = QStringLiteral("ADODB.Recordset");

[[noreturn]] void fallar(long numero, const QString& descripcion) {
    throw plataforma::RuntimeError(numero, descripcion, origenRecordset);
}

[[noreturn]] void sinRegistroActual() { fallas::sinRegistroActual(origenRecordset); }

[[noreturn]] void noPermitido() {
    fallar(plataforma::numero::NoPermitido, QStringLiteral("No se permite la operación en este contexto."));
}

// Gives the ODBC binding the column's SQL type, size, decimals and date-as-text flag, so a bound
// value is converted as the column expects.
odbc::ParametrosOdbc::Destino destinoDe(const TablaDatos::Columna& c) {
    return {c.descripcion.tipoSql, c.descripcion.tamano, c.descripcion.decimales, c.descripcion.fechaEnTexto};
}

}  // namespace

// Results built this way have no connection and an empty tablaOrigen, so AddNew and field
// assignment on them raise the not-permitted error.
std::unique_ptr<Recordset::Datos> Recordset::Datos::deTabla(TablaDatos nueva) {
    auto d = std::make_unique<Datos>();
    d->tomarTabla(std::move(nueva));
    d->cursorType = cursor::Static;
    return d;
}

// The position resets to 0, so an empty table is at once BOF and EOF. The field pointers are not
// set here, so callers must run apuntarCampos afterwards.
void Recordset::Datos::tomarTabla(TablaDatos nueva) {
    tabla = std::move(nueva);
    campos.clear();
    std::vector<QString> nombresDeColumnas;
    for (const auto& c : tabla.columnas) {
        campos.emplace_back(c.descripcion.nombre, c.tipoAdo, c.tamanoDefinido);
        nombresDeColumnas.push_back(c.descripcion.nombre);
    }
    nombres = NombresCampos(nombresDeColumnas);
    posicion = 0;
    abierto = true;
    edicion = Edicion::Ninguna;
}

Recordset::Recordset() : d_(std::make_unique<Datos>()) {}

// The fields' owner pointer must be set to this object.
Recordset::Recordset(std::unique_ptr<Datos> datos) : d_(std::move(datos)) { apuntarCampos(); }

Recordset::~Recordset() = default;

// The Datos keeps its address across the move, but each field's dueno_ still names the moved-from
// object until it is re-pointed.
Recordset::Recordset(Recordset&& otro) noexcept : d_(std::move(otro.d_)) { apuntarCampos(); }

Recordset& Recordset::operator=(Recordset&& otro) noexcept {
    if (this != &otro) {
        d_ = std::move(otro.d_);
        apuntarCampos();
    }
    return *this;
}

// valor_ points into tabla.filas, so any emplace_back or pop_back on filas can leave it dangling
// until this runs again. Off a row (BOF/EOF), each field gets nullptr.
void Recordset::apuntarCampos() {
    if (!d_) return;
    const bool enFila = d_->enFila();
    for (std::size_t i = 0; i < d_->campos.size(); ++i) {
        d_->campos[i].dueno_ = this;
        d_->campos[i].valor_ = enFila ? &d_->tabla.filas[static_cast<std::size_t>(d_->posicion)][i] : nullptr;
    }
}

void Recordset::exigirAbierto() const {
    if (!d_ || !d_->abierto) fallas::objetoCerrado(origenRecordset);
}

void Recordset::Open(const QString& source, Connection& activa, long cursorType, long lockType, long) {
    if (!d_) d_ = std::make_unique<Datos>();
    // Checked before the connection, so an open recordset raises 3705 even when the connection is
    // closed.
    if (d_->abierto) fallas::objetoAbierto(origenRecordset);
    activa.interna().exigirAbierta();
    abrirEn(source, activa, cursorType, lockType);
}

void Recordset::Open(const QString& source, const QString& textoConexion, long cursorType, long lockType, long) {
    if (!d_) d_ = std::make_unique<Datos>();
    if (d_->abierto) fallas::objetoAbierto(origenRecordset);
    // If opening or the query throws, the local pointer destroys this connection. It is kept in
    // Datos only once abrirEn has returned.
    auto propia = std::make_unique<Connection>();
    propia->Open(textoConexion);
    abrirEn(source, *propia, cursorType, lockType);
    d_->propia = std::move(propia);
}

// A negative cursor or lock type stands for the defaults. The connection's vida token is kept as a
// weak pointer so later writes can tell when the connection has been destroyed.
void Recordset::abrirEn(const QString& source, Connection& activa, long cursorType, long lockType) {
    activa.errors().Clear();
    TrazaSql::anotar(source);
    auto resultado = activa.interna().ejecutarTexto(source);
    if (!resultado.filas) return;  // a command without rows leaves the recordset closed
    d_->tomarTabla(std::move(*resultado.filas));
    d_->cursorType = cursorType < 0 ? cursor::ForwardOnly : cursorType;
    d_->lockType = lockType < 0 ? bloqueo::ReadOnly : lockType;
    d_->conexion = &activa;
    d_->vida = activa.interna().vida;
    // Only an updatable lock type looks for a source table. An empty name blocks all editing.
    d_->tablaOrigen = d_->lockType == bloqueo::ReadOnly ? QString() : OrigenActualizable::tabla(source);
    apuntarCampos();
}

void Recordset::Close() {
    exigirAbierto();
    if (d_->edicion != Datos::Edicion::Ninguna) noPermitido();
    // The cursor and lock settings survive the reset so a later Open uses them. Field references
    // taken before Close refer to the discarded Datos.
    const long cursorType = d_->cursorType, lockType = d_->lockType;
    d_ = std::make_unique<Datos>();  // an own connection closes with it
    d_->cursorType = cursorType;
    d_->lockType = lockType;
}

long Recordset::State() const { return d_ && d_->abierto ? estado::Abierto : estado::Cerrado; }

bool Recordset::BOF() const {
    exigirAbierto();
    return d_->tabla.filas.empty() || d_->posicion < 0;
}

bool Recordset::EOF_() const {
    exigirAbierto();
    // posicion runs from -1 (BOF) to filas.size() (EOF).
    return d_->tabla.filas.empty() || d_->posicion >= static_cast<qsizetype>(d_->tabla.filas.size());
}

long Recordset::RecordCount() const {
    exigirAbierto();
    return static_cast<long>(d_->tabla.filas.size());
}

long Recordset::CursorType() const { return d_ ? d_->cursorType : cursor::ForwardOnly; }
long Recordset::LockType() const { return d_ ? d_->lockType : bloqueo::ReadOnly; }

void Recordset::setCursorType(long c) {
    // The settings can be changed only while the recordset is closed.
    if (State() == estado::Abierto) fallas::objetoAbierto(origenRecordset);
    if (!d_) d_ = std::make_unique<Datos>();
    d_->cursorType = c;
}

void Recordset::setLockType(long l) {
    if (State() == estado::Abierto) fallas::objetoAbierto(origenRecordset);
    if (!d_) d_ = std::make_unique<Datos>();
    d_->lockType = l;
}

void Recordset::terminarEdicionPendiente() {
    // Moving away from a changed row writes it, as ADO does.
    if (d_->edicion != Datos::Edicion::Ninguna) Update();
}

void Recordset::MoveFirst() {
    exigirAbierto();
    terminarEdicionPendiente();
    d_->posicion = 0;
    apuntarCampos();
}

void Recordset::MoveLast() {
    exigirAbierto();
    terminarEdicionPendiente();
    // On an empty table this sets 0, which equals the size, so EOF_ is true.
    d_->posicion = d_->tabla.filas.empty() ? 0 : static_cast<qsizetype>(d_->tabla.filas.size()) - 1;
    apuntarCampos();
}

void Recordset::MoveNext() {
    exigirAbierto();
    // With 3 rows, position 2 moves to 3, which is EOF. A further MoveNext raises here.
    if (EOF_()) sinRegistroActual();
    // If the pending write throws, the cursor stays on the changed row.
    terminarEdicionPendiente();
    ++d_->posicion;
    apuntarCampos();
}

void Recordset::MovePrevious() {
    exigirAbierto();
    // From position 0 the cursor moves to -1, which is BOF. A further call raises.
    if (BOF()) sinRegistroActual();
    terminarEdicionPendiente();
    --d_->posicion;
    apuntarCampos();
}

long Recordset::FieldCount() const {
    exigirAbierto();
    return static_cast<long>(d_->campos.size());
}

Field& Recordset::Fields(long indice) {
    exigirAbierto();
    if (indice < 0 || indice >= FieldCount()) fallas::elementoNoEncontrado(origenRecordset);
    return d_->campos[static_cast<std::size_t>(indice)];
}

Field& Recordset::Fields(const QString& nombre) {
    exigirAbierto();
    // Surrounding blanks are dropped, so " Nombre " finds the field Nombre.
    const qsizetype posicion = d_->nombres.posicion(QStringView(nombre).trimmed());
    if (posicion >= 0) return d_->campos[static_cast<std::size_t>(posicion)];
    fallas::elementoNoEncontrado(origenRecordset, nombre);
}

Connection& Recordset::conexionViva() const {
    // vida expires once the connection's internal object is gone. This way a dangling conexion is
    // never dereferenced.
    if (!d_->conexion || d_->vida.expired() || d_->conexion->State() != estado::Abierto)
        fallas::conexionCerrada(origenRecordset);
    return *d_->conexion;
}

void Recordset::AddNew() {
    exigirAbierto();
    // The checks match asignarCampo, so rows are added only where they can also be written.
    if (d_->lockType == bloqueo::ReadOnly || d_->tablaOrigen.isEmpty()) noPermitido();
    terminarEdicionPendiente();
    // CancelUpdate returns the cursor to this position.
    d_->posicionAntesDeAgregar = d_->posicion;
    // This may reallocate filas, which is why the fields are re-pointed below.
    d_->tabla.filas.emplace_back(d_->campos.size());
    d_->posicion = static_cast<qsizetype>(d_->tabla.filas.size()) - 1;
    d_->asignados.assign(d_->campos.size(), false);
    d_->edicion = Datos::Edicion::Agregando;
    apuntarCampos();
}

// campo must be an element of this recordset's campos: its index is found from its address.
void Recordset::asignarCampo(Field& campo, const Variant& valor) {
    exigirAbierto();
    if (d_->lockType == bloqueo::ReadOnly || d_->tablaOrigen.isEmpty()) noPermitido();
    if (!d_->enFila()) sinRegistroActual();
    const auto indice = static_cast<std::size_t>(&campo - d_->campos.data());
    auto& fila = d_->tabla.filas[static_cast<std::size_t>(d_->posicion)];
    // Only the first assignment to a read row snapshots it. While adding, edicion stays Agregando
    // and no snapshot is taken.
    if (d_->edicion == Datos::Edicion::Ninguna) {
        d_->original = fila;
        d_->asignados.assign(d_->campos.size(), false);
        d_->edicion = Datos::Edicion::Cambiando;
    }
    fila[indice] = valor;
    d_->asignados[indice] = true;
}

void Recordset::Update() {
    exigirAbierto();
    if (d_->edicion == Datos::Edicion::Ninguna) return;
    conexionViva().errors().Clear();
    if (d_->edicion == Datos::Edicion::Agregando)
        insertarFila();
    else
        actualizarFila();
    // When the write throws, these lines are skipped, so the edit stays pending and can be retried
    // or cancelled.
    d_->edicion = Datos::Edicion::Ninguna;
    d_->original.clear();
}

// With fields A, B and C, where only B is assigned, this builds INSERT INTO t (B) VALUES (?) with
// one parameter. With none assigned it uses DEFAULT VALUES. The row stays in memory as typed and
// is not read back.
void Recordset::insertarFila() {
    Connection& c = conexionViva();
    const Proveedor& p = *c.interna().proveedor;
    const auto& fila = d_->tabla.filas[static_cast<std::size_t>(d_->posicion)];
    QStringList columnas, marcas;
    odbc::ParametrosOdbc parametros;
    // Only the assigned columns: every other one keeps its default.
    for (std::size_t i = 0; i < d_->campos.size(); ++i) {
        if (!d_->asignados[i]) continue;
        columnas << p.citar(d_->campos[i].Name());
        marcas << QStringLiteral("?");
        parametros.agregar(fila[i], destinoDe(d_->tabla.columnas[i]));
    }
    const QString tabla = p.citar(d_->tablaOrigen);
    const QString sentencia =
        columnas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    c.interna().ejecutarConParametros(sentencia, parametros);
}

// Parameters are added in SET order and then WHERE order, matching the question marks. With key id
// and a changed nombre, it sends UPDATE t SET nombre = ? WHERE id = ?, bound to the new nombre and
// the original id.
void Recordset::actualizarFila() {
    Connection& c = conexionViva();
    Connection::Interna& interna = c.interna();
    const Proveedor& p = *interna.proveedor;
    const auto& fila = d_->tabla.filas[static_cast<std::size_t>(d_->posicion)];
    QStringList asignaciones, condiciones;
    odbc::ParametrosOdbc parametros;
    for (std::size_t i = 0; i < d_->campos.size(); ++i) {
        if (!d_->asignados[i]) continue;
        asignaciones << p.citar(d_->campos[i].Name()) + QStringLiteral(" = ?");
        parametros.agregar(fila[i], destinoDe(d_->tabla.columnas[i]));
    }
    // A row marked changed but with nothing assigned sends no statement.
    if (asignaciones.isEmpty()) return;
    // The row is found by its primary key, or failing one by every value it
    // was read with.
    const QStringList clave = interna.clavePrimaria(d_->tablaOrigen);
    for (std::size_t i = 0; i < d_->campos.size(); ++i) {
        const QString& nombre = d_->campos[i].Name();
        // Key column names are matched ignoring case. With no primary key, every column becomes a
        // condition.
        if (!clave.isEmpty() && !clave.contains(nombre, Qt::CaseInsensitive)) continue;
        // A NULL original becomes IS NULL and binds no parameter, because "= NULL" matches no row.
        if (d_->original[i].esNulo()) {
            condiciones << p.citar(nombre) + QStringLiteral(" IS NULL");
            continue;
        }
        condiciones << p.citar(nombre) + QStringLiteral(" = ?");
        parametros.agregar(d_->original[i], destinoDe(d_->tabla.columnas[i]));
    }
    const QString sentencia = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(
                                      p.citar(d_->tablaOrigen), asignaciones.join(QStringLiteral(", ")),
                                      condiciones.join(QStringLiteral(" AND ")));
    // Zero affected rows means the row was changed or deleted since it was read. The error is
    // reported through the connection's verifier.
    if (interna.ejecutarConParametros(sentencia, parametros) == 0) {
        Error e{
            plataforma::numero::FilaNoLocalizada,
            QStringLiteral("No se encuentra la fila para actualizarla. Algunos valores pueden haber cambiado "
                           "desde la última lectura."),
            QStringLiteral("HY000"),
            0,
            {}};
        interna.verificador().fallar(e);
    }
}

void Recordset::CancelUpdate() {
    exigirAbierto();
    // With nothing pending, this only re-points the fields.
    if (d_->edicion == Datos::Edicion::Agregando) {
        d_->tabla.filas.pop_back();
        d_->posicion = d_->posicionAntesDeAgregar;
    } else if (d_->edicion == Datos::Edicion::Cambiando) {
        d_->tabla.filas[static_cast<std::size_t>(d_->posicion)] = d_->original;
    }
    d_->edicion = Datos::Edicion::Ninguna;
    d_->original.clear();
    apuntarCampos();
}

// Without a Datos, this returns false instead of raising.
bool Recordset::EditandoFila() const { return d_ && d_->edicion != Datos::Edicion::Ninguna; }

}  // namespace ado
