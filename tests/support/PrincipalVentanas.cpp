// main of the test programs that drive windows (quintaro_prueba's GUI): a
// QApplication alive for every test, on the offscreen platform unless
// another is named.

#include "EntornoPruebas.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
