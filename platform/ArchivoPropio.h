#pragma once

#include <QFile>
#include <QString>

namespace plataforma {

// A file the program writes for itself (the connection list, the logs, the
// lookup files, the statement trace, the embedded databases): opened for
// writing, a missing file is created for its owner alone (0600), since these
// files hold passwords, connection names and the statements sent. A file
// that already exists keeps the mode it has: whoever set it had a reason (a
// list shared on purpose), and the program never changes it.
//
// Opening for reading only is QFile's own.
class ArchivoPropio : public QFile {
public:
    // What a symbolic link at the path means.
    enum class Enlaces {
        Seguir,    // followed, as any file of the user's (a trace sent to /dev/stderr)
        Rechazar,  // not followed, and anything but a regular file refused
    };

    explicit ArchivoPropio(const QString& ruta, Enlaces enlaces = Enlaces::Seguir);

    bool open(OpenMode modo) override;

private:
    bool esComun(int descriptor);

    Enlaces enlaces_;
};

}  // namespace plataforma
