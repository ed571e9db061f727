/*
 * Builds the ODBC connection text for the Oracle provider: it asks controlador for the configured
 * or installed Oracle driver, calls sinControlador when none is found, and turns the ADO keys into
 * the driver's DBQ, UID and PWD.
 */
#include "platform/ado/proveedores/ProveedorOracle.h"

#include "platform/Entorno.h"
#include "platform/ado/CadenaOdbc.h"

namespace ado {

QString ProveedorOracle::cadenaOdbc(
    const TextoConexion& texto, const QString& usuario, const QString& contrasena,
    const QStringList& instalados) const {
    const QString driver =
        controlador(plataforma::Entorno::delPrograma().controladorOracle, {}, QStringLiteral("Oracle"), instalados);
    if (driver.isEmpty()) sinControlador(QStringLiteral("Oracle"));
    const QStringList conocidas = {
        QStringLiteral("Provider"), QStringLiteral("Data Source"), QStringLiteral("User Id"),
        QStringLiteral("Password"), QStringLiteral("Persist Security Info")};
    CadenaOdbc cadena;
    // A user or password passed by the caller wins over the one in the text; agregarSiHay leaves
    // out an empty value.
    cadena.controlador(driver)
        .agregar(QStringLiteral("DBQ"), texto.valor({QStringLiteral("Data Source")}))
        .agregarSiHay(QStringLiteral("UID"), usuario.isEmpty() ? texto.valor({QStringLiteral("User Id")}) : usuario)
        .agregarSiHay(
            QStringLiteral("PWD"), contrasena.isEmpty() ? texto.valor({QStringLiteral("Password")}) : contrasena);
    // Keys outside the known list are passed on unchanged, after the known ones.
    for (const auto& [clave, valor] : texto.otros(conocidas)) cadena.agregar(clave, valor);
    return cadena.texto();
}

}  // namespace ado
