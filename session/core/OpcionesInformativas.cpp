/*
 * Checks the program's own command-line options. respuesta() gives the help or version text when
 * one of those is asked for. rechazo() walks the list once and returns the first refusal message
 * it finds, or nothing when the options are acceptable. A refusal covers an unknown or repeated
 * option, a missing value, a forbidden pair, or an option used without the one it belongs to. The
 * helpers say which options exist, which take a value and which depend on others, while version(),
 * uso() and ayuda() only build fixed text.
 */
#include "session/core/OpcionesInformativas.h"

#include <QSet>

namespace sesion {

namespace {

// These options are compared in more than one helper; the others appear only as literals in
// esConocida and respuesta.
const QString Exportar = QStringLiteral("--exportar-historial");
const QString Desde = QStringLiteral("--desde");
const QString Hasta = QStringLiteral("--hasta");
const QString Vigentes = QStringLiteral("--vigentes");
const QString MasDe = QStringLiteral("--mas-de");

// The four options that are followed by their value; --vigentes, --demo, --help, -h and --version
// stand alone.
bool llevaValor(const QString& opcion) {
    return opcion == Exportar || opcion == Desde || opcion == Hasta || opcion == MasDe;
}

// The full list that rechazo accepts; anything else starting with "--" is refused by name.
bool esConocida(const QString& opcion) {
    return llevaValor(opcion) || opcion == Vigentes || opcion == QLatin1String("--demo") ||
           opcion == QLatin1String("--help") || opcion == QLatin1String("-h") || opcion == QLatin1String("--version");
}

// An option's value is neither another option nor the session's parameters.
// A negative number of days is a value, so that it is refused as the wrong
// number it is rather than as a missing one.
bool esValor(const QString& opcion, const QString& argumento) {
    // For example, "--mas-de -3" takes "-3" as its value, while "--desde -3" and "--mas-de -" find
    // none.
    if (opcion == MasDe && argumento.size() > 1 && argumento.startsWith(u'-') && argumento.at(1).isDigit()) return true;
    // The leading "-" is tested on the untrimmed text and the session's "@" after trimming, so "
    // @Server=X" is not a value either.
    return !argumento.startsWith(u'-') && !argumento.trimmed().startsWith(u'@');
}

// An option that belongs to another one and means nothing alone.
std::optional<QString> sinSuOpcion(const QSet<QString>& vistas) {
    // Desde is checked before Hasta, so when both appear without --exportar-historial only the
    // --desde message comes back.
    for (const QString& periodo : {Desde, Hasta})
        if (vistas.contains(periodo) && !vistas.contains(Exportar))
            return QStringLiteral("%1 solo se usa con %2.").arg(periodo, Exportar);
    // --mas-de without --vigentes is refused in the same way.
    if (vistas.contains(MasDe) && !vistas.contains(Vigentes))
        return QStringLiteral("%1 solo se usa con %2.").arg(MasDe, Vigentes);
    return std::nullopt;
}

}  // namespace

// Scans in list order and answers for the first match, so "--version --help" gives the version.
// Option values are scanned as well, and every other word is ignored.
std::optional<QString> OpcionesInformativas::respuesta(const QStringList& argumentos) {
    for (const QString& argumento : argumentos) {
        if (argumento == QLatin1String("--help") || argumento == QLatin1String("-h")) return ayuda();
        if (argumento == QLatin1String("--version")) return version();
    }
    return std::nullopt;
}

std::optional<QString> OpcionesInformativas::rechazo(const QStringList& argumentos) {
    // Options met so far, kept for the repetition test and for the combination rules after the
    // loop.
    QSet<QString> vistas;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos.at(i);
        // Only words starting with "--" and "-h" are examined. "@Server=...", values and other
        // one-dash words such as "-x" pass unchecked.
        if (!argumento.startsWith(QLatin1String("--")) && argumento != QLatin1String("-h")) continue;
        if (!esConocida(argumento)) return QStringLiteral("Opción desconocida: %1.").arg(argumento);
        // For example, "--demo --demo" stops here with the repetition message.
        if (vistas.contains(argumento)) return QStringLiteral("La opción %1 está repetida.").arg(argumento);
        vistas.insert(argumento);
        if (!llevaValor(argumento)) continue;
        // Refused when the option is the last argument or the next one is not a value, for example
        // "--desde" alone or "--desde --hasta".
        if (i + 1 >= argumentos.size() || !esValor(argumento, argumentos.at(i + 1)))
            return QStringLiteral("Falta el valor de %1.").arg(argumento);
        // Consumes the value so the loop resumes at the word after it.
        ++i;
    }
    // One run does one job: which of the two was meant cannot be guessed.
    if (vistas.contains(Vigentes) && vistas.contains(Exportar))
        return QStringLiteral("%1 no se usa con %2.").arg(Vigentes, Exportar);
    // Reached only with known, unrepeated options that each got a value, so the result is either
    // the dependency message or nothing.
    return sinSuOpcion(vistas);
}

// QUINTARO_VERSION is pasted into the literal at compile time, so the build must define it as a
// string literal.
QString OpcionesInformativas::version() {
    return QStringLiteral("quintaro " QUINTARO_VERSION
                          "\n"
                          "Apertura Momentánea de Conciliaciones, del sistema Zantar.\n");
}

// Only the synopsis; ayuda() puts it first.
QString OpcionesInformativas::uso() {
    return QStringLiteral(
        "Uso: quintaro [\"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@Password=CLAVE;@Caja=N\"]\n"
        "     quintaro --demo\n"
        "     quintaro --exportar-historial ARCHIVO.xlsx [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
        "              [\"@Server=...;@DbName=...;@Usuario=...;@Password=...\" | --demo]\n"
        "     quintaro --vigentes [--mas-de N]\n"
        "              [\"@Server=...;@DbName=...;@Usuario=...;@Password=...\" | --demo]\n"
        "     quintaro --help | --version\n");
}

// The usage lines, followed by a description of the session parameters, options, exit codes and
// environment variables. The text only describes them; nothing in this file reads those variables
// or acts on those codes.
QString OpcionesInformativas::ayuda() {
    return uso() + QStringLiteral(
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
                       "                     están mal; reemplaza la planilla entera solo cuando terminó de\n"
                       "                     escribirla, y no escribe a través de un enlace simbólico\n"
                       "  --desde dd/mm/aaaa primer día del período exportado (sin ella, desde el principio)\n"
                       "  --hasta dd/mm/aaaa último día del período exportado (sin ella, hasta el final)\n"
                       "  --vigentes         lista en la salida estándar las aperturas momentáneas vigentes que\n"
                       "                     el usuario puede ver, sin abrir ventanas, una por línea con sus\n"
                       "                     campos separados por un tabulador: conciliación, cuenta, desde\n"
                       "                     (la fecha y hora como la guarda el registro), días abierta,\n"
                       "                     usuario y motivo (los saltos de línea y tabuladores, en blanco);\n"
                       "                     termina con 0 si no hay ninguna, 1 si hay alguna, 2 si los\n"
                       "                     argumentos están mal y 3 si no pudo comprobarlo (la sesión no\n"
                       "                     abrió o la lectura falló; el motivo, en una línea de la salida\n"
                       "                     de errores)\n"
                       "  --mas-de N         con --vigentes, solo las abiertas hace más de N días (N entero,\n"
                       "                     0 o más); una cuya fecha no se puede leer se lista siempre, sin\n"
                       "                     los días\n"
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
