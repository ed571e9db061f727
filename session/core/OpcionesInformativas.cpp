#include "session/core/OpcionesInformativas.h"

namespace sesion {

std::optional<QString> OpcionesInformativas::respuesta(const QStringList& argumentos) {
    for (const QString& argumento : argumentos) {
        if (argumento == QLatin1String("--help") || argumento == QLatin1String("-h")) return ayuda();
        if (argumento == QLatin1String("--version")) return version();
    }
    return std::nullopt;
}

QString OpcionesInformativas::version() {
    return QStringLiteral("quintaro " QUINTARO_VERSION "\n"
                          "Apertura Momentánea de Conciliaciones, del sistema Zantar.\n");
}

QString OpcionesInformativas::ayuda() {
    return QStringLiteral(
        "Uso: quintaro [\"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@Password=CLAVE;@Caja=N\"]\n"
        "     quintaro --demo\n"
        "     quintaro --exportar-historial ARCHIVO.xlsx [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
        "              [\"@Server=...;@DbName=...;@Usuario=...;@Password=...\" | --demo]\n"
        "     quintaro --help | --version\n"
        "\n"
        "Lista las conciliaciones de la base de datos del sistema Zantar, abre momentáneamente\n"
        "una conciliación finalizada registrando quién, desde qué equipo, cuándo y por qué,\n"
        "muestra y exporta el historial de aperturas e imprime el reporte de la conciliación.\n"
        "\n"
        "Parámetros de la sesión (los escribe el menú del sistema; sin servidor o sin usuario\n"
        "el programa los pide en \"Control de Acceso\"):\n"
        "  @Server=SERVIDOR   servidor SQL Server (equipo, equipo:puerto o equipo\\instancia);\n"
        "                     #ORIGEN para Oracle; una carpeta para el motor incorporado;\n"
        "                     un origen de datos ODBC para PostgreSQL\n"
        "  @DbName=BASE       base de datos de la empresa\n"
        "  @Usuario=USUARIO   usuario del sistema\n"
        "  @Password=CLAVE    su clave; con @Password=- se lee de la entrada estándar, y sin\n"
        "                     @Password se toma de QUINTARO_PASSWORD (así no queda a la vista\n"
        "                     de los demás usuarios del equipo)\n"
        "  @Caja=N            número de caja (1 si falta)\n"
        "\n"
        "Opciones:\n"
        "  --demo             abre la empresa de demostración, creándola si falta\n"
        "  --exportar-historial ARCHIVO.xlsx\n"
        "                     escribe el historial de aperturas del período (--desde, --hasta)\n"
        "                     en la planilla, sin abrir ventanas, y termina: 0 si la escribió,\n"
        "                     1 si no pudo abrir la sesión, leer o escribir, 2 si los argumentos\n"
        "                     están mal\n"
        "  -h, --help         muestra esta ayuda y termina\n"
        "  --version          muestra la versión y termina\n"
        "\n"
        "Variables de entorno:\n"
        "  QUINTARO_CARPETA               una carpeta para todos los archivos del programa\n"
        "  QUINTARO_PASSWORD              la clave, cuando la línea no trae @Password\n"
        "  QUINTARO_TRAZA_SQL             archivo al que se agrega cada sentencia enviada\n"
        "  QUINTARO_ESPERA_ESCRITURA_MS   espera de una escritura ante el bloqueo de otro puesto\n"
        "                                 en el motor incorporado (10000 ms)\n"
        "  QUINTARO_VERIFICAR_CERTIFICADO 1: verificar el certificado del SQL Server\n"
        "  QUINTARO_DRIVER_SQLSERVER      controlador ODBC para SQL Server\n"
        "  QUINTARO_DRIVER_ORACLE         controlador ODBC para Oracle\n"
        "  QUINTARO_DRIVER_ACCESS         controlador ODBC para los archivos de Access\n"
        "  QUINTARO_DEMO_SQL              carpeta de los guiones de la demostración\n"
        "  LANG, LC_ALL                   configuración regional: fechas e importes\n"
        "\n"
        "Más información: man quintaro\n");
}

}  // namespace sesion
