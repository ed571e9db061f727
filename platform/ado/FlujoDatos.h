#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/NombresCampos.h"
#include "platform/ado/TablaDatos.h"
#include "platform/ado/odbc/LectorPorBloques.h"
#include "platform/ado/odbc/SentenciaOdbc.h"
#include "platform/ado/odbc/VerificadorOdbc.h"

#include <memory>
#include <optional>
#include <vector>

namespace ado {

// An open Flujo: its statement and reader on the connection, or, for a text
// the engine runs as several statements, the rows read whole.
struct Flujo::Datos {
    ~Datos();
    // The statement goes before its connection does: `cortado` when the
    // connection closes under it, so that the next move says so.
    void soltar(bool cortado = false);

    Connection::Interna* interna = nullptr;  // while the statement is open on it
    std::unique_ptr<odbc::VerificadorOdbc> verificar;
    std::unique_ptr<odbc::SentenciaOdbc> sentencia;
    std::unique_ptr<odbc::LectorPorBloques> lector;
    std::vector<TablaDatos::Columna> columnas;
    NombresCampos nombres;

    std::optional<TablaDatos> entera;  // the rows read whole
    std::size_t siguienteEntera = 0;
    const std::vector<Variant>* fila = nullptr;
    bool sinConexion = false;
};

}  // namespace ado
