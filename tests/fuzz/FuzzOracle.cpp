// The rewriting of SQL Server's statements for Oracle.
#include "tests/support/DialogosGuion.h"
#include "Entrada.h"
#include "data/DiccionarioOracle.h"
#include "platform/RuntimeError.h"
#include "session/utility_component/Utilidades.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const QString sentencia = fuzz::texto(datos, largo);
    prueba::DialogosGuion dialogos;
    const utilidades::Utilidades u(dialogos);
    const datos::DiccionarioOracle diccionario(u, QDate(2026, 12, 10));
    // Only the run-time error is caught, so any other exception escapes the target and the fuzzer
    // reports it as a crash.
    try {
        const QString nueva = diccionario.traducir(sentencia);
        // Only an input with an even number of quotes binds the check: "'a'" has two, so the
        // rewritten text must keep an even count, while an odd input is not judged.
        fuzz::exigir(
            fuzz::comillas(sentencia) % 2 != 0 || fuzz::comillas(nueva) % 2 == 0, "the rewriting unbalanced a quote",
            sentencia + QStringLiteral("\n->\n") + nueva);
    } catch (const plataforma::RuntimeError& error) {
        // An odd number of quotes cannot be read into literals.
        fuzz::exigir(error.Number() == 5, "the rewriting fails with other than error 5", sentencia);
    }
    return 0;
}
