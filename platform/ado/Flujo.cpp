#include "platform/ado/Flujo.h"

#include "platform/RuntimeError.h"
#include "platform/ado/ConnectionInterna.h"
#include "platform/ado/FlujoDatos.h"
#include "platform/ado/TrazaSql.h"

namespace ado {

namespace {

const QString origenFlujo = QStringLiteral("ADODB.Recordset");

[[noreturn]] void fallar(long numero, const QString& descripcion) {
    throw plataforma::RuntimeError(numero, descripcion, origenFlujo);
}

std::vector<QString> nombresDe(const std::vector<TablaDatos::Columna>& columnas) {
    std::vector<QString> nombres;
    for (const auto& c : columnas) nombres.push_back(c.descripcion.nombre);
    return nombres;
}

}  // namespace

Flujo::Datos::~Datos() { soltar(); }

// Reader before statement, statement before its checks.
void Flujo::Datos::soltar(bool cortado) {
    sinConexion = sinConexion || (cortado && lector);
    fila = nullptr;
    lector.reset();
    sentencia.reset();
    verificar.reset();
    if (interna) interna->olvidarFlujo(*this);
    interna = nullptr;
}

Flujo::Flujo() = default;
Flujo::~Flujo() = default;
Flujo::Flujo(Flujo&&) noexcept = default;
Flujo& Flujo::operator=(Flujo&&) noexcept = default;

void Flujo::Open(const QString& source, Connection& activa) {
    if (d_)
        fallar(plataforma::numero::ObjetoAbierto,
               QStringLiteral("No se permite realizar esta operación si el objeto está abierto."));
    activa.interna().exigirAbierta();
    activa.errors().Clear();
    TrazaSql::anotar(source);
    auto datos = std::make_unique<Datos>();
    if (!activa.interna().abrirFlujo(source, *datos)) return;  // a command without rows leaves it closed
    datos->nombres = NombresCampos(nombresDe(datos->columnas));
    d_ = std::move(datos);
}

void Flujo::Close() { d_.reset(); }

long Flujo::State() const { return d_ ? estado::Abierto : estado::Cerrado; }

void Flujo::exigirAbierto() const {
    if (!d_)
        fallar(plataforma::numero::ObjetoCerrado,
               QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
}

long Flujo::FieldCount() const {
    exigirAbierto();
    return long(d_->columnas.size());
}

QString Flujo::Name(long indice) const {
    exigirAbierto();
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
    if (d.entera) {
        if (d.siguienteEntera >= d.entera->filas.size()) return false;
        d.fila = &d.entera->filas[d.siguienteEntera++];
        return true;
    }
    if (d.sinConexion)
        fallar(plataforma::numero::ConexionCerrada,
               QStringLiteral("La conexión no se puede usar para realizar esta operación. Está cerrada o no es "
                              "válida en este contexto."));
    if (!d.lector) return false;
    if (d.lector->siguiente()) {
        d.fila = &d.lector->fila();
        return true;
    }
    while (d.sentencia->siguienteResultado()) {
    }
    d.soltar();
    return false;
}

const Variant& Flujo::valor(long indice) const {
    exigirAbierto();
    if (!d_->fila)
        fallar(plataforma::numero::SinRegistroActual,
               QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere "
                              "un registro actual."));
    if (indice < 0 || indice >= long(d_->fila->size()))
        fallar(plataforma::numero::ElementoNoEncontrado,
               QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o al ordinal "
                              "solicitado (%1).").arg(indice));
    return (*d_->fila)[std::size_t(indice)];
}

}  // namespace ado
