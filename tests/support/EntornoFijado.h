#pragma once

#include "platform/Entorno.h"

#include <functional>

namespace prueba {

// Changes the program's settings for the life of the object, as a
// workstation's environment would set them, and puts the previous ones back.
// Only the program's own reading changes: a program it starts, or Qt, still
// sees the process's environment.
class EntornoFijado {
public:
    using Cambio = std::function<void(plataforma::Entorno&)>;

    EntornoFijado() : anterior_(plataforma::Entorno::delPrograma()) {}
    explicit EntornoFijado(const Cambio& cambio) : EntornoFijado() { cambiar(cambio); }
    ~EntornoFijado() { plataforma::Entorno::fijar(anterior_); }
    EntornoFijado(const EntornoFijado&) = delete;
    EntornoFijado& operator=(const EntornoFijado&) = delete;

    void cambiar(const Cambio& cambio) const {
        plataforma::Entorno entorno = plataforma::Entorno::delPrograma();
        cambio(entorno);
        plataforma::Entorno::fijar(entorno);
    }
    // Back to the settings the object found.
    void restaurar() const { plataforma::Entorno::fijar(anterior_); }

private:
    const plataforma::Entorno anterior_;
};

}  // namespace prueba
