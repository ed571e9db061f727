#pragma once

#include <QString>
#include <functional>

namespace consultas {

// Reads a company setting: key → text (" " or "" when missing). The lookup
// service and its list window read their settings through one of these, so
// that neither needs the session's configuration store itself.
using LectorAjustes = std::function<QString(const QString& clave)>;

}  // namespace consultas
