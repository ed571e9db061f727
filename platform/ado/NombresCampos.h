#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ado {

// Where each field of a result is, by name and ignoring case, as ADO finds
// fields: of two equal names, the first. Taken once when the result opens,
// so that a caller reading every row by names pays a hash lookup per cell,
// not a comparison with every column.
class NombresCampos {
public:
    NombresCampos() = default;
    explicit NombresCampos(const std::vector<QString>& nombres);

    // The position of the field named `nombre`; -1 when none is.
    qsizetype posicion(QStringView nombre) const;

private:
    // Both over the case-folded text, as QString compares ignoring case.
    struct Dispersion {
        using is_transparent = void;
        std::size_t operator()(QStringView nombre) const;
    };
    struct Igualdad {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const;
    };

    std::unordered_map<QString, qsizetype, Dispersion, Igualdad> posiciones_;
};

}  // namespace ado
