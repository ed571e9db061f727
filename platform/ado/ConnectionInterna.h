#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/Proveedor.h"
#include "platform/ado/TablaDatos.h"
#include "platform/ado/odbc/ConexionOdbc.h"
#include "platform/ado/odbc/EntornoOdbc.h"
#include "platform/ado/odbc/ParametrosOdbc.h"
#include "platform/ado/odbc/VerificadorOdbc.h"

#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace ado {

namespace odbc {
class SentenciaOdbc;
}

// The live part of a Connection, shared with the recordsets opened on it:
// the ODBC environment and connection, the provider, the properties, and the
// statement runs. Every failure lands in the connection's Errors and raises.
struct Connection::Interna {
    explicit Interna(Errors& lista) : errores(lista), vida(std::make_shared<int>(0)) {}
    ~Interna();
    Interna(const Interna&) = delete;
    Interna& operator=(const Interna&) = delete;

    struct Resultado {
        std::optional<TablaDatos> filas;  // of the first statement that produced any
        long afectadas = -1;              // -1 when no statement reported a count
        long ultima = -1;                 // the last count reported, -1 when none
    };

    bool abierta() const { return conexion.has_value(); }
    // Raises 3709 (recorded in the errors) when the connection is closed.
    void exigirAbierta() const;
    void abrir(const QString& texto, const QString& usuario, const QString& contrasena);
    void cerrar();

    odbc::VerificadorOdbc verificador() const;

    // A command or query text as the caller wrote it; the provider cuts and
    // rewrites it when its engine needs that.
    Resultado ejecutarTexto(const QString& texto);
    // One statement exactly as the driver gets it.
    Resultado ejecutarSentencia(const QString& sentencia);
    // A query read as it arrives: its statement stays open in `datos`
    // (registered here until it goes), or, for a text the engine runs as
    // several statements, its rows read whole. False when it has no rows.
    bool abrirFlujo(const QString& texto, Flujo::Datos& datos, Flujo::Filas filas);
    void olvidarFlujo(Flujo::Datos& datos);
    void ejecutarFlujo(Flujo::Datos& datos, const QString& sentencia, Flujo::Filas filas);
    // One statement with markers and the values that go into them; answers
    // the rows it affected.
    long ejecutarConParametros(const QString& sentencia, odbc::ParametrosOdbc& parametros);

    // The connection's own transaction (BeginTrans ... CommitTrans /
    // RollbackTrans), and the nesting count of the transaction statements of
    // command texts on the embedded engine, counted as SQL Server counts them.
    void comenzar();
    void confirmar();
    void deshacer();
    void comenzarDesdeTexto();
    void confirmarDesdeTexto();
    void deshacerDesdeTexto();

    TablaDatos tablas(const QStringList& restricciones);
    TablaDatos columnas(const QStringList& restricciones);
    QStringList clavePrimaria(const QString& tabla);

    // While it lives, a write waits or has waited for another workstation's
    // (and the owner, when it asked, has been told); it tells the owner the
    // wait is over when it goes.
    class EsperaAnunciada {
    public:
        EsperaAnunciada(const std::function<void(bool)>& aviso, bool& enCurso);
        ~EsperaAnunciada();
        EsperaAnunciada(const EsperaAnunciada&) = delete;
        EsperaAnunciada& operator=(const EsperaAnunciada&) = delete;

    private:
        const std::function<void(bool)>& aviso_;
        bool& enCurso_;
    };
    // Before a write: the provider's checks of the database and, when the
    // write would wait for another workstation's, the owner's notice and the
    // one bounded wait (`espera` then holds it until the write is over).
    void prepararEscritura(std::optional<EsperaAnunciada>& espera);

    void aplicarAislamiento();
    void aplicarBaseActual();

    Errors& errores;
    odbc::EntornoOdbc entorno;
    std::unique_ptr<Proveedor> proveedor;
    std::optional<odbc::ConexionOdbc> conexion;

    QString connectionString;
    long cursorLocation = 2;
    long commandTimeout = 30;
    long connectionTimeout = 15;
    long isolationLevel = aislamiento::LecturaConfirmada;
    QString defaultDatabase;
    int anidamiento = 0;                                  // open transaction levels; 0 means autocommit
    std::function<Connection::Corte()> corteAlConfirmar;  // see Connection::setCorteAlConfirmar
    std::function<void(bool)> avisoEspera;
    bool esperaAnunciada = false;  // a write of this call already told the owner

    // Recordsets keep a weak copy: once the connection is gone, they know.
    std::shared_ptr<int> vida;
    // The streams reading on it, whose statements go before it closes.
    std::vector<Flujo::Datos*> flujos;

private:
    // The four restrictions of a catalogue call (the fourth is the table
    // type for tables, the column name for columns).
    struct RestriccionesOdbc {
        std::optional<QString> catalogo, esquema, objeto, cuarta;
    };
    TablaDatos leerCatalogo(
        const QStringList& restricciones, bool cuartaEsNombre,
        const std::function<void(odbc::SentenciaOdbc&, const RestriccionesOdbc&)>& llamar,
        std::initializer_list<std::pair<const char*, const char*>> nombresAdo);
    QString tipoDeclarado(const QString& tabla, const QString& columna);
    void exigirSinControles(const QString& texto);
    QString reescrita(const QString& sentencia);
    // The one statement a query text is, as the engine takes it; none when
    // it is several.
    std::optional<QString> sentenciaUnica(const QString& texto);
    void fallarTransaccion(long nativo, const QString& descripcion) const;
    void exigirTransaccion(bool abierta) const;
    void terminar(bool confirmarla);
    [[noreturn]] void cortarEnlace();

    QHash<QString, QHash<QString, QString>> tiposDeclarados_;
};

}  // namespace ado
