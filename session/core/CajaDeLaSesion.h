#pragma once

#include <QString>

namespace sesion {

class Global;

// The session's cash register (gCaja) in the suite's register table, as the
// banner needs it: the number, its description, and its row when the table
// has none. Each step is one of the banner's: the banner skips one that
// fails and goes on with the next, so the steps keep what they found
// between them.
class CajaDeLaSesion {
public:
    explicit CajaDeLaSesion(Global& global) : global_(global) {}

    // An empty register number is register 1.
    void completarNumero();
    // The register's description in the table the session's "@Admin_"
    // marker names.
    void buscarDescripcion();
    // The register's row, when that description was empty (or could not be
    // read). Both values go between quotes, so their quotes are doubled.
    void registrarSiFalta();
    // The banner's text: the number, a blank and the description the
    // company's view holds.
    QString textoDelPanel();

private:
    bool sinDescripcion() const { return descripcion_.trimmed().isEmpty(); }
    bool mismaTablaQueLaVista() const;
    QString descripcionEn(const QString& tabla) const;

    Global& global_;
    QString descripcion_;
};

}  // namespace sesion
