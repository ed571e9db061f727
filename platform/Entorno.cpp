/*
 * Reads the environment variables the program obeys into one Entorno and keeps a single
 * process-wide copy of it. That copy is made from the environment on its first use and replaced
 * whole by fijar. The function-local static is initialised once, even with several threads.
 */
#include "platform/Entorno.h"

#include <QDir>

namespace plataforma {

namespace {

Entorno& vigente() {
    // Even a first call through fijar reads the environment here before overwriting it.
    static Entorno entorno = Entorno::delProceso();
    return entorno;
}

long milisegundosPositivos(const QString& texto) {
    bool valido = false;
    // "250" gives 250; "0", "-5", "abc" and "2.5" give 0, since toLong refuses a fraction.
    const long indicados = texto.trimmed().toLong(&valido);
    return valido && indicados > 0 ? indicados : 0;
}

}  // namespace

Entorno Entorno::delProceso() {
    Entorno entorno;
    entorno.carpeta = qEnvironmentVariable("QUINTARO_CARPETA").trimmed();
    entorno.datosUsuario = qEnvironmentVariable("XDG_DATA_HOME");
    entorno.estadoUsuario = qEnvironmentVariable("XDG_STATE_HOME");
    entorno.casa = QDir::homePath();
    entorno.usuario = qEnvironmentVariable("USER");
    // LOGNAME is read only when USER is unset or empty.
    if (entorno.usuario.isEmpty()) entorno.usuario = qEnvironmentVariable("LOGNAME");
    entorno.trazaSql = qEnvironmentVariable("QUINTARO_TRAZA_SQL");
    entorno.esperaEscrituraMs = milisegundosPositivos(qEnvironmentVariable("QUINTARO_ESPERA_ESCRITURA_MS"));
    // Only exactly "1" after trimming turns verification on; "true" or "yes" leave it off.
    entorno.verificarCertificado =
        qEnvironmentVariable("QUINTARO_VERIFICAR_CERTIFICADO").trimmed() == QLatin1String("1");
    entorno.controladorSqlServer = qEnvironmentVariable("QUINTARO_DRIVER_SQLSERVER").trimmed();
    entorno.controladorOracle = qEnvironmentVariable("QUINTARO_DRIVER_ORACLE").trimmed();
    entorno.controladorAccess = qEnvironmentVariable("QUINTARO_DRIVER_ACCESS").trimmed();
    entorno.scriptsDemo = qEnvironmentVariable("QUINTARO_DEMO_SQL");
    return entorno;
}

const Entorno& Entorno::delPrograma() { return vigente(); }

void Entorno::fijar(const Entorno& entorno) { vigente() = entorno; }

}  // namespace plataforma
