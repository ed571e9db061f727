/*
 * Turns an engine's diagnostic into an explanation for the person at the workstation, using one
 * fixed table of rows keyed by native number and SQLSTATE. explicacion walks the rows in order and
 * returns the first match's text. conDetalle adds the diagnostic's own trimmed text, state and
 * number. The overload for a run-time error first checks that the error was raised from the given
 * list, then explains it by the first diagnostic the table knows.
 */
#include "platform/ado/MensajesFalla.h"

#include "platform/ado/Codigos.h"

namespace ado {

namespace {

// A row matches when its native number (0: any) and its SQLSTATE ("" : any;
// two characters: the class) both match. The first matching row wins: the
// ones that name a native number come before the states' classes.
struct Caso {
    const char* sqlState;
    long nativo;
    const char* explicacion;
};

// Besides native numbers coming first, exact five-character states come before their class, so
// "08S01" and "08007" are told as a lost connection, and only other "08…" states fall to the
// "could not connect" row.
constexpr Caso casos[] = {
    {"", nativo::Bloqueo,
     "Otro puesto está escribiendo en la base de datos y no terminó a tiempo. No se guardó nada: "
     "espere unos segundos y vuelva a intentarlo."},
    {"55P03", 0,
     "Otro puesto está escribiendo en la base de datos y no terminó a tiempo. No se guardó nada: "
     "espere unos segundos y vuelva a intentarlo."},
    {"", nativo::SoloLectura,
     "La base de datos es de solo lectura: no se guardó nada. Pida al administrador que le dé permiso de "
     "escritura sobre el archivo de la base y su carpeta, y vuelva a intentarlo."},
    {"25006", 0,
     "La base de datos es de solo lectura: no se guardó nada. Pida al administrador que le dé permiso de "
     "escritura sobre la base, y vuelva a intentarlo."},
    {"", nativo::DiscoLleno,
     "No queda espacio en el disco de la base de datos: no se guardó nada. Libere espacio en ese disco "
     "(o avise al administrador) y vuelva a intentarlo."},
    {"53100", 0,
     "No queda espacio en el disco de la base de datos: no se guardó nada. Libere espacio en ese disco "
     "(o avise al administrador) y vuelva a intentarlo."},
    {"", nativo::ArchivoCambiado,
     "El archivo de la base de datos fue borrado, movido o reemplazado mientras el programa trabajaba: "
     "no se guardó nada. Cierre el programa, verifique con el administrador que el archivo esté en su "
     "lugar y vuelva a abrirlo."},
    {"", nativo::ArchivoCambiadoAlLeer,
     "El archivo de la base de datos fue borrado, movido o reemplazado mientras el programa trabajaba: "
     "no se muestra lo que ya no está en su lugar. Cierre el programa, verifique con el administrador que "
     "el archivo esté en su lugar y vuelva a abrirlo."},
    {"", nativo::SinCarpeta,
     "No existe la carpeta de las bases de datos que indica el servidor. Verifique la carpeta escrita en el "
     "servidor (una ruta relativa parte de la carpeta del programa), o avise al administrador."},
    {"", nativo::SinBase,
     "No existe la base de datos indicada. Verifique el nombre de la base y la carpeta o el servidor, "
     "o avise al administrador."},
    {"3D000", 0,
     "No existe la base de datos indicada. Verifique el nombre de la base y el servidor, o avise al "
     "administrador."},
    {"IM002", 0,
     "Falta en este equipo el controlador ODBC para conectarse con la base de datos. Pida al "
     "administrador que lo instale."},
    {"28", 0, "El servidor rechazó el usuario o la contraseña. Verifíquelos y vuelva a intentarlo."},
    {"57P01", 0, "Se perdió la conexión con la base de datos. Verifique la red o el servidor y vuelva a intentarlo."},
    {"57P02", 0, "Se perdió la conexión con la base de datos. Verifique la red o el servidor y vuelva a intentarlo."},
    {"08S01", 0, "Se perdió la conexión con la base de datos. Verifique la red o el servidor y vuelva a intentarlo."},
    {"08003", 0, "Se perdió la conexión con la base de datos. Verifique la red o el servidor y vuelva a intentarlo."},
    {"08007", 0,
     "Se perdió la conexión con la base de datos durante la operación: puede que no se haya guardado. "
     "Verifique la red o el servidor y vuelva a intentarlo."},
    {"08", 0,
     "No se pudo conectar con la base de datos. Verifique el nombre del servidor y que esté en marcha, "
     "la red, o avise al administrador."},
};

bool coincide(const Caso& caso, const Error& error) {
    // A row with nativo 0 skips this test, so {"55P03", 0} matches whatever native number the
    // diagnostic carries.
    if (caso.nativo != 0 && caso.nativo != error.NativeError) return false;
    const QLatin1String estado(caso.sqlState);
    if (estado.size() == 0) return true;
    // A two-character state is a class prefix: "08" matches "08001"; any other length must match
    // exactly, so the "08S01" row matches only "08S01".
    return estado.size() == 2 ? error.SQLState.startsWith(estado) : error.SQLState == estado;
}

}  // namespace

std::optional<QString> MensajesFalla::explicacion(const Error& error) {
    for (const Caso& caso : casos)
        if (coincide(caso, error)) return QString::fromUtf8(caso.explicacion);
    return std::nullopt;
}

std::optional<QString> MensajesFalla::conDetalle(const Error& error) {
    const auto texto = explicacion(error);
    if (!texto) return std::nullopt;
    QString detalle = error.Description.trimmed();
    // The parenthesis is left out only when the state is empty and the number is 0. For example,
    // "Communication link failure" with 08S01 and 10054 becomes "Communication link failure
    // (08S01, 10054)".
    if (!error.SQLState.isEmpty() || error.NativeError != 0)
        detalle += QStringLiteral(" (%1, %2)").arg(error.SQLState).arg(error.NativeError);
    return *texto + QStringLiteral("\r\n\r\nDetalle: ") + detalle;
}

// The error came from the list when its text begins with the first
// diagnostic's (a driver may join the following ones to it); the first
// diagnostic the table knows explains it.
std::optional<QString> MensajesFalla::conDetalle(const plataforma::RuntimeError& error, const Errors& diagnosticos) {
    // An empty first description is refused because every text starts with the empty string, so
    // any error would pass as raised from the list.
    if (diagnosticos.Count() == 0) return std::nullopt;
    const QString primera = diagnosticos.Item(0).Description.trimmed();
    if (primera.isEmpty() || !error.Description().trimmed().startsWith(primera)) return std::nullopt;
    // Every diagnostic is tried, not only the first, and the detail shown is that diagnostic's own
    // text, not the run-time error's.
    for (const Error& diagnostico : diagnosticos)
        if (explicacion(diagnostico)) return conDetalle(diagnostico);
    return std::nullopt;
}

}  // namespace ado
