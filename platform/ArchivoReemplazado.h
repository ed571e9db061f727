#pragma once

#include <QString>

namespace plataforma {

// A file written anew in full and put in place whole: the old one stays as it
// was until the new one is complete, so a reader (the auditor opening last
// month's workbook) never finds half a file, and a run that fails or is
// killed leaves the old file untouched.
//
// The new content goes to a temporary beside the destination (same folder,
// so the final rename cannot cross file systems), created anew for its owner
// alone (0600) and never through a symbolic link. Its name is
// ".<name>.quintaro-<random>", hidden and recognisable: one left behind by a
// killed run is never reused, so it does not stop the next one.
//
// A destination that is a symbolic link (dangling or not) or anything but a
// regular file is refused: writing through a link would replace a file the
// user never named, and a dangling one would create it.
//
// Failures raise RuntimeError with a Spanish description naming the path.
class ArchivoReemplazado {
public:
    // Refuses the destination or creates the temporary.
    explicit ArchivoReemplazado(const QString& destino);
    // The temporary goes unless it was put in place.
    ~ArchivoReemplazado();
    ArchivoReemplazado(const ArchivoReemplazado&) = delete;
    ArchivoReemplazado& operator=(const ArchivoReemplazado&) = delete;

    const QString& destino() const { return destino_; }
    const QString& temporal() const { return temporal_; }

    // A path that opens the temporary itself, whatever later becomes of its
    // name, for a writer that only takes a path (the workbook library
    // reopens it by name when it writes).
    QString rutaDeEscritura() const;

    // Flushes the temporary to the disk, gives it the mode a document the
    // user saves gets (0666 less the umask) and renames it over the
    // destination.
    void colocar();

    // The start of the names of the destination's temporaries.
    static QString prefijoTemporal(const QString& destino);
    // 0666 less the process's umask.
    static unsigned modoDeDocumento();

private:
    void crearTemporal();
    void descartarTemporal();

    QString destino_;
    QString temporal_;
    int descriptor_ = -1;
    bool colocado_ = false;
};

}  // namespace plataforma
