// vellaro-bench: cost of the long drawings, with and without their drawing.
// Aim: drawing a fan costs at most as much again as computing it (ratio <= 2).

#include "bench.h"
#include "bench_exact.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    // Text rendering in the pictures needs the font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchFaisceauPrincipal();
    benchFaisceauLvz();
    benchCourbeExacte();
    return 0;
}
