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
    // A symbolic link at the path is never followed: another user, or a
    // program of the user's, may have planted it to have this program's
    // data written over a file of their choosing. What else may stand there:
    enum class Enlaces {
        Rechazar,  // a regular file only
        Terminal,  // also a terminal, named by its own device path (a trace
                   // support staff watch on /dev/pts/N)
    };

    explicit ArchivoPropio(const QString& ruta, Enlaces enlaces = Enlaces::Rechazar);

    bool open(OpenMode modo) override;

private:
    bool esAdmitido(int descriptor);

    Enlaces enlaces_;
};

}  // namespace plataforma
