/*
 * Implements a forward-only row stream. Open has the connection's internal part run the source and
 * fill a Datos, either with a whole table already read (entera) or with a live reader and its
 * statement. siguiente moves a row pointer, and valor reads cells of that row by index.
 * Datos::soltar releases the reader, then the statement, then its checks, and tells the connection
 * to forget the stream. A stream cut while its reader was live is marked sinConexion, so a later
 * read raises "connection closed".
 */
#include "platform/ado/Flujo.h"

#include "platform/ado/FallasAdo.h"
#include "platform/ado/ConnectionInterna.h"
#include "platform/ado/FlujoDatos.h"
#include "platform/ado/TrazaSql.h"

namespace ado {

namespace {

const QString origenFlujo = QStringLiteral("ADODB.Recordset");

std::vector<QString> nombresDe(const std::vector<TablaDatos::Columna>& columnas) {
    std::vector<QString> nombres;
    for (const auto& c : columnas) nombres.push_back(c.descripcion.nombre);
    return nombres;
}

}  // namespace

Flujo::Datos::~Datos() { soltar(); }

// Reader before statement, statement before its checks.
void Flujo::Datos::soltar(bool cortado) {
    // The flag only ever becomes true, so a cut stream stays marked after it is released.
    sinConexion = sinConexion || (cortado && lector);
    fila = nullptr;
    lector.reset();
    sentencia.reset();
    verificar.reset();
    // Clearing interna afterwards keeps the destructor's second soltar from calling olvidarFlujo
    // again.
    if (interna) interna->olvidarFlujo(*this);
    interna = nullptr;
}

Flujo::Flujo() = default;
Flujo::~Flujo() = default;
Flujo::Flujo(Flujo&&) noexcept = default;
Flujo& Flujo::operator=(Flujo&&) noexcept = default;

void Flujo::Open(const QString& source, Connection& activa, Filas filas) {
    if (d_) fallas::objetoAbierto(origenFlujo);
    activa.interna().exigirAbierta();
    activa.errors().Clear();
    TrazaSql::anotar(source);
    auto datos = std::make_unique<Datos>();
    // On false the new Datos is dropped, so State stays Cerrado.
    if (!activa.interna().abrirFlujo(source, *datos, filas)) return;  // a command without rows leaves it closed
    datos->nombres = NombresCampos(nombresDe(datos->columnas));
    d_ = std::move(datos);
}

void Flujo::Close() { d_.reset(); }

long Flujo::State() const { return d_ ? estado::Abierto : estado::Cerrado; }

void Flujo::exigirAbierto() const {
    if (!d_) fallas::objetoCerrado(origenFlujo);
}

long Flujo::FieldCount() const {
    exigirAbierto();
    return long(d_->columnas.size());
}

QString Flujo::Name(long indice) const {
    exigirAbierto();
    // An index out of range gives an empty name rather than raising.
    if (indice < 0 || indice >= FieldCount()) return {};
    return d_->columnas[std::size_t(indice)].descripcion.nombre;
}

long Flujo::posicion(const QString& nombre) const {
    exigirAbierto();
    return long(d_->nombres.posicion(QStringView(nombre).trimmed()));
}

// Past the last row the statement is done: a SQL Server batch then runs the
// statements after it, and their failures raise here.
bool Flujo::siguiente() {
    exigirAbierto();
    Datos& d = *d_;
    d.fila = nullptr;
    // Rows already read whole are served from memory by a counter and need no connection.
    if (d.entera) {
        if (d.siguienteEntera >= d.entera->filas.size()) return false;
        d.fila = &d.entera->filas[d.siguienteEntera++];
        return true;
    }
    if (d.sinConexion) fallas::conexionCerrada(origenFlujo);
    if (!d.lector) return false;
    if (d.lector->siguiente()) {
        d.fila = &d.lector->fila();
        return true;
    }
    // Drains the remaining results before releasing, so that the next call finds no lector and
    // returns false.
    while (d.sentencia->siguienteResultado()) {}
    d.soltar();
    return false;
}

const Variant& Flujo::valor(long indice) const {
    exigirAbierto();
    if (!d_->fila) fallas::sinRegistroActual(origenFlujo);
    // A bad index raises 3265 with the index as text.
    if (indice < 0 || indice >= long(d_->fila->size()))
        fallas::elementoNoEncontrado(origenFlujo, QString::number(indice));
    return (*d_->fila)[std::size_t(indice)];
}

}  // namespace ado
