/*
 * Starts another program of the suite detached and passes it the open session as one command-line
 * argument. MenuExes runs its steps through ejecutarPasos in this order: shorten parametro, build
 * the tail with colaDeParametros, resolve the path with rutaDelPrograma, start the process, then
 * warn when no process number came back. A step that throws goes to the session's error treatment
 * under "MenuExes".
 */
#include "session/core/MenuExes.h"

#include "platform/Aplicacion.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/Dialogos.h"
#include "session/core/Global.h"

#include <QProcess>

namespace sesion {

namespace {

// The error number thrown when the program cannot be started, whatever the real cause.
constexpr long ArchivoNoEncontrado = 53;  // the run-time's "file not found"
constexpr int LargoPrefijo = 6;           // "SHELL:" and the like

QString parametroSinPrefijo(const QString& parametro) {
    const qsizetype blanco = parametro.indexOf(QLatin1Char(' '));
    return blanco < 0 ? parametro : parametro.mid(blanco + 1);
}

// Throws error 53 both when the start fails and when it reports process number 0, so a returned
// number is never 0.
std::int32_t iniciarProceso(const QString& programa, const QString& argumentos) {
    qint64 numero = 0;
    // The whole tail is the started program's one argument, so that its
    // start-up reads the text exactly as written here.
    if (!QProcess::startDetached(programa, QStringList{argumentos}, QString(), &numero) || numero == 0)
        throw plataforma::RuntimeError(
            ArchivoNoEncontrado, QStringLiteral("No se encuentra el archivo ") + programa, QStringLiteral("MenuExes"));
    return static_cast<std::int32_t>(numero);
}

}  // namespace

QString colaDeParametros(const Global& global, const QString& parametro) {
    const datos::DB_Dll& db = global.DB;
    // Lower-case keys still match, because start-up's valor() ignores letter case. The blanks
    // around "=" in "@UsuarioLogeado = " are dropped the same way.
    return QStringLiteral(" ; @server=") + db.gServidor + QStringLiteral("; @dbname=") + db.gDBName +
           QStringLiteral("; @usuario=") + db.gUsuario + QStringLiteral("; @Password=") + db.gUserPassWord +
           QStringLiteral("; @ParametroAdicional=") + parametro + QStringLiteral("; kemo@ ; @UsuarioLogeado = ") +
           global.gUsuarioLogeado + QStringLiteral("; @Caja=") + global.gCaja + QStringLiteral(";");
}

// The separator test comes first. "SHELL:/opt/x/prog" gives "/opt/x/prog", "SHELL:PROG" with
// folder F gives F + "PROG", and "PROG" gives F + "PROG". Folder and name are joined exactly as
// they stand.
QString rutaDelPrograma(const QString& designacion, const QString& carpetaPrograma) {
    if (designacion.contains(QLatin1Char('\\')) || designacion.contains(QLatin1Char('/')))
        return designacion.mid(LargoPrefijo);
    if (designacion.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive))
        return carpetaPrograma + designacion.mid(LargoPrefijo);
    return carpetaPrograma + designacion;
}

void MenuExes(Global& global, const QString& designacion, QString& parametro, std::int32_t& proceso) {
    QString cola;
    QString ruta;
    const auto tratar = [&global](const plataforma::RuntimeError& error) {
        return global.DB.TratamientoErrores(error, std::nullopt, QStringLiteral("MenuExes"));
    };
    plataforma::ejecutarPasos(
        {
            [&] {
                // For example, "MENU 15" becomes "15", and the caller's variable keeps "15" after
                // the call.
                if (parametro.contains(QLatin1Char(' '))) parametro = parametroSinPrefijo(parametro);
            },
            [&] { cola = colaDeParametros(global, parametro); },
            [&] { ruta = rutaDelPrograma(designacion, global.gUtilidades.carpeta(plataforma::carpetaEjecutable())); },
            [&] { proceso = iniciarProceso(ruta, cola); },
            [&] {
                if (proceso == 0)
                    global.dialogos.mensaje(
                        QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                            QStringLiteral("Comuniquese con su proveedor de sistemas"),
                        plataforma::estilo::Critico, QStringLiteral("Atención"));
            },
        },
        tratar);
}

}  // namespace sesion
