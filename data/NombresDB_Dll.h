#pragma once

// The platform's names the session object's definitions use unqualified,
// declared once for all of its files (DB_Dll*.cpp); only they include it.

#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"

namespace datos {

using plataforma::Abandonar;
using plataforma::contiene;
using plataforma::cr;
using plataforma::crlf;
using plataforma::ejecutarPaso;
using plataforma::ejecutarPasos;
using plataforma::ejecutarSaltandoErrores;
using plataforma::RepetirPaso;
using plataforma::RuntimeError;
using plataforma::SeguirConElSiguiente;
namespace estilo = plataforma::estilo;
namespace numero = plataforma::numero;
namespace respuesta = plataforma::respuesta;

}  // namespace datos
