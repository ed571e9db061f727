#pragma once

#include <QString>

// ADO's run-time errors as its objects raise them: each with its number and
// its text, from the object named by `origen` ("ADODB.Recordset"). Written
// once, so that every object of the layer says the same thing for the same
// fault.
namespace ado::fallas {

[[noreturn]] void objetoAbierto(const QString& origen);
[[noreturn]] void objetoCerrado(const QString& origen);
[[noreturn]] void sinRegistroActual(const QString& origen);
// `buscado`, when given, is said between parentheses (a field's name).
[[noreturn]] void elementoNoEncontrado(const QString& origen, const QString& buscado = {});
[[noreturn]] void conexionCerrada(const QString& origen);

}  // namespace ado::fallas
