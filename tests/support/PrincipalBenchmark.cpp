// main of the benchmark programs: the tests' environment, a QApplication for
// the windows they time, and Google Benchmark's own options.

#include "EntornoPruebas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
