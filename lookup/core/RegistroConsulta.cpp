/*
 * Converts lookup definitions to and from their fixed-length records: bytes() joins the four
 * padded fields and CR LF, desdeBytes() slices a record back at the same offsets, and danado()
 * checks a read record's length and fields.
 */
#include "lookup/core/RegistroConsulta.h"

namespace consultas {

namespace {

// Latin-1 text cut or blank-padded to exactly `ancho` bytes, so every field starts at a fixed
// offset: "ABC" at width 5 gives "ABC  ".
QByteArray campoFijo(const QString& texto, int ancho) {
    QByteArray campo = texto.toLatin1().left(ancho);
    campo.append(QByteArray(ancho - campo.size(), ' '));
    return campo;
}

// A NUL byte with a character of text after it, within the field.
bool nulDentroDelTexto(const QByteArray& campo) {
    // Only the first NUL counts; after it, NUL, blank or 0xFF bytes are padding, so "AB\0\0 "
    // passes while "AB\0C" is damage.
    const qsizetype nul = campo.indexOf('\0');
    if (nul < 0) return false;
    for (qsizetype i = nul + 1; i < campo.size(); ++i) {
        const char c = campo[i];
        if (c != '\0' && c != ' ' && c != '\xff') return true;
    }
    return false;
}

}  // namespace

QByteArray RegistroConsulta::bytes() const {
    QByteArray registro;
    registro.reserve(Largo);
    registro += campoFijo(Nombre, AnchoNombre);
    registro += campoFijo(Tabla, AnchoTabla);
    registro += campoFijo(Campos, AnchoCampos);
    registro += campoFijo(Condicion, AnchoCondicion);
    registro += QByteArray("\r\n", AnchoFin);
    return registro;
}

RegistroConsulta RegistroConsulta::desdeBytes(const QByteArray& datos) {
    QByteArray completo = datos.left(Largo);
    // A short input is padded with NUL bytes up to 1202, so each mid() below returns its full
    // width.
    completo.append(QByteArray(Largo - completo.size(), '\0'));
    auto campo = [&completo](int desde, int ancho) { return QString::fromLatin1(completo.mid(desde, ancho)); };
    RegistroConsulta r;
    r.Nombre = campo(0, AnchoNombre);
    r.Tabla = campo(AnchoNombre, AnchoTabla);
    r.Campos = campo(AnchoNombre + AnchoTabla, AnchoCampos);
    r.Condicion = campo(AnchoNombre + AnchoTabla + AnchoCampos, AnchoCondicion);
    return r;
}

bool RegistroConsulta::danado(const QByteArray& datos) {
    // The closing CR LF is not checked; only the length and the four text fields are.
    if (datos.size() < Largo) return true;
    int desde = 0;
    for (const int ancho : {AnchoNombre, AnchoTabla, AnchoCampos, AnchoCondicion}) {
        if (nulDentroDelTexto(datos.mid(desde, ancho))) return true;
        desde += ancho;
    }
    return false;
}

}  // namespace consultas
