#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QString>
#include <memory>

namespace ado {

class Connection;

// A forward-only, read-only result read as it arrives: the rows come from
// the driver a block at a time (odbc::LectorPorBloques) and only the current
// one is held, so a result of any size costs the memory of one block. For
// the lists and logs that are read once from the first row to the last.
// A driver that takes a whole result before the first row (psqlODBC) holds
// it all; a query of many rows (Filas::Muchas) is first asked there for a
// block and one row more, and when more came, asked again and read from a
// cursor on the server, a block of rows per trip and one more to close it.
//
// Open runs the query as Recordset::Open does (errors cleared, traced,
// rewritten for the engine); the statement stays open on the connection
// until Close, the end of the rows or the connection's own closing. Every
// failure raises plataforma::RuntimeError with ADO's number; provider
// failures also leave their diagnostics in the connection's Errors, also
// those of a row that fails half-way through the result.
class Flujo {
public:
    Flujo();
    ~Flujo();
    Flujo(Flujo&&) noexcept;
    Flujo& operator=(Flujo&&) noexcept;
    Flujo(const Flujo&) = delete;
    Flujo& operator=(const Flujo&) = delete;

    enum class Filas { Pocas, Muchas };

    // 3705 when already open, 3709 when the connection is closed. A source
    // that returns no rows leaves it closed.
    void Open(const QString& source, Connection& activa, Filas filas = Filas::Pocas);
    void Close();  // nothing when closed
    long State() const;

    long FieldCount() const;
    QString Name(long indice) const;
    // The position of the field named so, ignoring case; -1 when none is.
    long posicion(const QString& nombre) const;

    // Moves to the next row (the first, after Open); false past the last.
    bool siguiente();
    // A value of the current row; 3021 when there is none, 3265 out of range.
    const Variant& valor(long indice) const;

    struct Datos;

private:
    void exigirAbierto() const;
    std::unique_ptr<Datos> d_;
};

}  // namespace ado
