/*
 * Lets a test run a program as the user nobody when the tests run as root, and changes nothing
 * otherwise. The constructor sets cambia_ only when the effective uid is 0, nobody exists and
 * setpriv is on PATH, and otherwise may leave the reason in motivo_. orden and argumentos wrap a
 * call in setpriv, and adueniarse gives nobody the files that program needs.
 */
#include "UsuarioComun.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace prueba {

UsuarioComun::UsuarioComun() {
    // Not root: nothing to change, and motivo_ stays empty.
    if (geteuid() != 0) return;
    const passwd* nadie = getpwnam("nobody");
    if (nadie == nullptr) {
        motivo_ = QStringLiteral("no existe el usuario nobody");
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        motivo_ = QStringLiteral("falta setpriv");
        return;
    }
    cambia_ = true;
    uid_ = nadie->pw_uid;
    gid_ = nadie->pw_gid;
}

QString UsuarioComun::orden() const { return cambia_ ? QStringLiteral("setpriv") : QString(); }

QStringList UsuarioComun::argumentos(const QString& programa, const QStringList& suyos) const {
    // Without a change, the caller runs the program directly with its own arguments, since orden()
    // is then empty.
    if (!cambia_) return suyos;
    return QStringList{
               QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
               QStringLiteral("--clear-groups"), QStringLiteral("--"), programa} +
           suyos;
}

bool UsuarioComun::adueniarse(const QString& ruta) const {
    if (!cambia_) return true;
    // lchown changes links themselves, not their targets; every entry is tried, and any single
    // failure makes the result false.
    bool bien = chown(QFile::encodeName(ruta).constData(), uid_, gid_) == 0;
    QDirIterator todo(
        ruta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (todo.hasNext()) bien = lchown(QFile::encodeName(todo.next()).constData(), uid_, gid_) == 0 && bien;
    return bien;
}

}  // namespace prueba
