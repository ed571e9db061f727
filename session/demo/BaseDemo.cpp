#include "session/demo/BaseDemo.h"

#include "platform/Aplicacion.h"
#include "platform/CarpetasPrograma.h"
#include "platform/Entorno.h"
#include "platform/RuntimeError.h"
#include "platform/ado/BaseEmbebida.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace sesion {

namespace {

// The scripts of each database, in the order they run: schema, then rows.
const QStringList& scriptsEmpresa() {
    static const QStringList scripts{QStringLiteral("empresa-esquema.sql"), QStringLiteral("empresa-datos.sql")};
    return scripts;
}

const QStringList& scriptsEstadisticas() {
    static const QStringList scripts{QStringLiteral("estadisticas.sql")};
    return scripts;
}

QString conBarra(const QString& carpeta) {
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

QStringList rutas(const QString& carpetaScripts, const QStringList& nombres) {
    QStringList resultado;
    for (const QString& nombre : nombres) {
        const QString ruta = conBarra(carpetaScripts) + nombre;
        if (!QFileInfo::exists(ruta))
            throw plataforma::RuntimeError(
                53, QStringLiteral("No se encuentra el archivo ") + ruta, QStringLiteral("BaseDemo"));
        resultado << ruta;
    }
    return resultado;
}

plataforma::RuntimeError noSePudoCrear(const QString& archivo) {
    return plataforma::RuntimeError(75, QStringLiteral("No se pudo crear ") + archivo, QStringLiteral("BaseDemo"));
}

// A database of the embedded engine is its file and, beside it, the
// write-ahead log and its index (and the old rollback journal): these
// outlive a connection whose last checkpoint failed, as on a full disk.
void quitarBase(const QString& archivo) {
    for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) QFile::remove(archivo + QLatin1String(sufijo));
}

// The database being built under a temporary name: whatever an earlier
// failed build left under that name goes first, and everything of it goes
// when the build fails anywhere, unless it was put in place.
class BaseProvisoria {
public:
    explicit BaseProvisoria(QString ruta) : ruta_(std::move(ruta)) { quitarBase(ruta_); }
    ~BaseProvisoria() {
        if (!colocada_) quitarBase(ruta_);
    }
    BaseProvisoria(const BaseProvisoria&) = delete;
    BaseProvisoria& operator=(const BaseProvisoria&) = delete;

    const QString& ruta() const { return ruta_; }

    // Replaces `destino` and its own log: a log left beside the new file
    // would be replayed into it at the next opening.
    void colocarEn(const QString& destino) {
        // A log still here holds what the last checkpoint could not write
        // into the file: without it the file is not the finished database.
        if (QFileInfo::exists(ruta_ + QStringLiteral("-wal"))) throw noSePudoCrear(destino);
        quitarBase(destino);
        if (!QFile::rename(ruta_, destino)) throw noSePudoCrear(destino);
        colocada_ = true;
    }

private:
    QString ruta_;
    bool colocada_ = false;
};

// Builds one database under a temporary name and puts it in place only when
// every script ran, so that a failure never leaves a half-built file where
// the program would take it for a finished one, nor anything else behind.
void construir(const QString& carpeta, const QString& baseDatos, const QStringList& scripts) {
    const QString destino = conBarra(carpeta) + baseDatos + QStringLiteral(".db");
    BaseProvisoria provisoria(destino + QStringLiteral(".nuevo"));
    ado::crearBaseEmbebida(provisoria.ruta(), scripts);
    provisoria.colocarEn(destino);
}

}  // namespace

QString BaseDemo::carpetaScripts() {
    const QString& indicada = plataforma::Entorno::delPrograma().scriptsDemo;
    if (!indicada.isEmpty()) return conBarra(indicada);
    return plataforma::carpetaArchivosInstalados() + QStringLiteral("demo-sql/");
}

void BaseDemo::crear(const QString& carpeta, const QString& carpetaDeScripts) {
    const QStringList empresa = rutas(carpetaDeScripts, scriptsEmpresa());
    const QStringList estadisticas = rutas(carpetaDeScripts, scriptsEstadisticas());
    // The demo's data is nobody else's business either.
    if (!plataforma::CarpetasPrograma::crearCarpetaPrivada(carpeta))
        throw plataforma::RuntimeError(
            75, QStringLiteral("No se pudo crear la carpeta ") + carpeta, QStringLiteral("BaseDemo"));
    construir(carpeta, baseEstadisticas(), estadisticas);
    // The company database last: its presence marks a finished demo.
    construir(carpeta, baseDatos(), empresa);
}

QString BaseDemo::preparar() {
    const QString carpeta = plataforma::carpetaAplicacion() + QStringLiteral("demo");
    if (!QFileInfo::exists(carpeta + QLatin1Char('/') + baseDatos() + QStringLiteral(".db")))
        crear(carpeta, carpetaScripts());
    return lineaComandos();
}

QString BaseDemo::lineaComandos(const QString& servidor, const QString& usuarioDemo) {
    return QStringLiteral("@Server=") + servidor + QStringLiteral(";@DbName=") + baseDatos() +
           QStringLiteral(";@Usuario=") + usuarioDemo + QStringLiteral(";@Password=") + contrasena() +
           QStringLiteral(";@Caja=1");
}

}  // namespace sesion
