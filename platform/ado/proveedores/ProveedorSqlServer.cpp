/*
 * Builds the ODBC connection text for SQL Server and prepares a new session. The key lists hold
 * the ADO spellings for server, database, user and password, and the accessors read the first of
 * them that the text carries. cadenaOdbc chooses a driver, rewrites the server into the form that
 * driver takes, adds the database, the credentials, FreeTDS's character set and the certificate
 * setting for Driver 18, and then passes every other key through. conectado sends the session
 * settings only when the provider was built for SQL Server itself.
 */
#include "platform/ado/proveedores/ProveedorSqlServer.h"

#include "platform/ado/CadenaOdbc.h"
#include "platform/Entorno.h"
#include "platform/ado/FormatoRegional.h"

#include <QRegularExpression>

namespace ado {

namespace {

// Several spellings are accepted for each setting, so texts written for different clients all
// work.
const QStringList clavesServidor = {
    QStringLiteral("Server"), QStringLiteral("Data Source"), QStringLiteral("Address"), QStringLiteral("Addr"),
    QStringLiteral("Network Address")};
const QStringList clavesBase = {QStringLiteral("Database"), QStringLiteral("Initial Catalog")};
const QStringList clavesUsuario = {QStringLiteral("UId"), QStringLiteral("User Id"), QStringLiteral("User")};
const QStringList clavesContrasena = {QStringLiteral("Pwd"), QStringLiteral("Password")};
// ADO's own keys, which mean nothing to an ODBC driver.
const QStringList clavesSoloAdo = {
    QStringLiteral("Provider"),    QStringLiteral("Persist Security Info"),     QStringLiteral("Connect Timeout"),
    QStringLiteral("Packet Size"), QStringLiteral("Use Procedure for Prepare"), QStringLiteral("Auto Translate")};

// Both "." and "(local)" in any letter case become localhost; any other host is kept unchanged.
QString servidorLocal(const QString& host) {
    return host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("localhost")
               : host;
}

}  // namespace

// The list is built once on first use; none of its keys is ever passed through to the driver as
// written.
const QStringList& ProveedorSqlServer::clavesConocidas() {
    static const QStringList todas = clavesServidor + clavesBase + clavesUsuario + clavesContrasena + clavesSoloAdo;
    return todas;
}

QString ProveedorSqlServer::servidor(const TextoConexion& texto) { return texto.valor(clavesServidor); }

QString ProveedorSqlServer::base(const TextoConexion& texto) { return texto.valor(clavesBase); }

QString ProveedorSqlServer::usuario(const TextoConexion& texto) { return texto.valor(clavesUsuario); }

QString ProveedorSqlServer::contrasena(const TextoConexion& texto) { return texto.valor(clavesContrasena); }

std::vector<std::pair<QString, QString>> ProveedorSqlServer::claveServidor(const QString& servidor, bool esFreeTds) {
    const QString s = servidor.trimmed();
    // The first ':' or ',' separates the port, so "db01:1433" gives Server=db01 and Port=1433 for
    // FreeTDS, and Server=db01,1433 for Microsoft's drivers.
    const qsizetype separadorPuerto = s.indexOf(QRegularExpression(QStringLiteral("[:,]")));
    // A separator at position zero leaves no host, so such a text goes on to the checks below.
    if (separadorPuerto > 0) {
        const QString host = servidorLocal(s.left(separadorPuerto));
        const QString puerto = s.mid(separadorPuerto + 1).trimmed();
        // FreeTDS takes the port as a key of its own; Microsoft's drivers as
        // "host,port" (they do not know "host:port").
        if (esFreeTds) return {{QStringLiteral("Server"), host}, {QStringLiteral("Port"), puerto}};
        return {{QStringLiteral("Server"), host + u',' + puerto}};
    }
    // "host\instance" is understood by both (the instance is looked up
    // through the server's browser service).
    const qsizetype barra = s.indexOf(u'\\');
    // The instance keeps its backslash: ".\SQLEXPRESS" becomes "localhost\SQLEXPRESS".
    if (barra > 0) return {{QStringLiteral("Server"), servidorLocal(s.left(barra)) + s.mid(barra)}};
    return {{QStringLiteral("Server"), servidorLocal(s)}};
}

// The server's date order follows the machine's regional date order.
QString ProveedorSqlServer::ordenDeFechas() {
    return QStringLiteral("SET DATEFORMAT ") + FormatoRegional::ordenFecha();
}

// NOCOUNT OFF keeps the rows-affected counts that statements report.
QString ProveedorSqlServer::preparacionDeSesion() { return QStringLiteral("SET NOCOUNT OFF; ") + ordenDeFechas(); }

void ProveedorSqlServer::conectado(
    odbc::ConexionOdbc& conexion, const odbc::VerificadorOdbc& verificar, long segundosEspera) {
    // A provider built for an engine that is not SQL Server skips these SET statements.
    if (esSqlServer_) prepararSesion(conexion, verificar, segundosEspera, preparacionDeSesion());
}

QString ProveedorSqlServer::cadenaOdbc(
    const TextoConexion& texto, const QString& usuario, const QString& contrasena,
    const QStringList& instalados) const {
    // The configured name, the known drivers and the generic name are all given to controlador,
    // which picks among the installed drivers.
    const QString driver = controlador(
        plataforma::Entorno::delPrograma().controladorSqlServer,
        {QStringLiteral("ODBC Driver 18 for SQL Server"), QStringLiteral("ODBC Driver 17 for SQL Server"),
         QStringLiteral("FreeTDS")},
        QStringLiteral("SQL Server"), instalados);
    if (driver.isEmpty()) sinControlador(QStringLiteral("SQL Server"));
    // FreeTDS is recognised only by its name, which also decides the server and port form and the
    // character set.
    const bool esFreeTds = driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);

    CadenaOdbc cadena;
    cadena.controlador(driver);
    for (const auto& [clave, valor] : claveServidor(servidor(texto), esFreeTds)) cadena.agregar(clave, valor);
    cadena.agregarSiHay(QStringLiteral("Database"), base(texto));
    cadena.agregarSiHay(QStringLiteral("UID"), usuario.isEmpty() ? ProveedorSqlServer::usuario(texto) : usuario);
    cadena.agregarSiHay(
        QStringLiteral("PWD"), contrasena.isEmpty() ? ProveedorSqlServer::contrasena(texto) : contrasena);
    // FreeTDS is told to exchange texts in UTF-8.
    if (esFreeTds) cadena.agregar(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
    const auto otros = texto.otros(clavesConocidas());
    // Driver 18 encrypts by default and refuses a server certificate it
    // cannot verify, which the suite's servers seldom have: the check stays
    // relaxed as SQLOLEDB's was, and the connection stays encrypted where the
    // server offers it. An office whose server has a verifiable certificate
    // turns the check on with QUINTARO_VERIFICAR_CERTIFICADO=1.
    const bool cifradoElegido = texto.contiene({QStringLiteral("Encrypt"), QStringLiteral("TrustServerCertificate")});
    // The relaxed check is added only for Driver 18 when the text sets neither Encrypt nor
    // TrustServerCertificate and the environment has not asked for verification.
    if (driver.contains(QLatin1String("Driver 18"), Qt::CaseInsensitive) && !cifradoElegido &&
        !plataforma::Entorno::delPrograma().verificarCertificado)
        cadena.agregar(QStringLiteral("TrustServerCertificate"), QStringLiteral("yes"));
    // Unknown keys such as an application name go last, after every key built above.
    for (const auto& [clave, valor] : otros) cadena.agregar(clave, valor);
    return cadena.texto();
}

}  // namespace ado
