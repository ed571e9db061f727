#pragma once

#include <QString>

namespace conciliacion {

// The reason of a momentary opening as the log's MOTIVO column takes it: how
// many characters a text takes there, whether it fits, what of a text just
// added may stay, and the text as it is written.
//
// The column's size comes from the engine's catalogue (AperturaMomentanea
// reads it); LargoPredeterminado stands in when the catalogue cannot tell.
class MotivoApertura {
public:
    static constexpr int LargoPredeterminado = 500;

    explicit MotivoApertura(int largoMaximo = LargoPredeterminado) : largoMaximo_(largoMaximo) {}

    // The most characters a reason may take in the column.
    int largoMaximo() const { return largoMaximo_; }

    // The characters `texto` takes in the column: a line break takes two
    // (it is stored as CR LF).
    static int largoGuardado(const QString& texto);
    bool cabe(const QString& texto) const { return largoGuardado(texto) <= largoMaximo_; }

    // Blanks, tabs and line breaks alone are no reason.
    static bool vacio(const QString& texto) { return texto.trimmed().isEmpty(); }

    // What of `agregado`, just put into a box that now holds `texto` (with
    // `agregado` in it), may stay: cleaned of control characters and cut
    // where the column ends, never halving a surrogate pair. What the box
    // held before stays whole.
    QString loQueQueda(const QString& texto, const QString& agregado) const;

    // The reason as typed, its lines ended by CR LF as the suite's other
    // programs write and read them (an edit box ends them with LF alone).
    static QString comoSeGuarda(QString texto);

private:
    int largoMaximo_;
};

}  // namespace conciliacion
