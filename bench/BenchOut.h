#pragma once
// How the benchmarks print a figure: "name<TAB>value<TAB>unit".

#include <QElapsedTimer>
#include <cstdio>

inline void Print(const char *name, double value, const char *unit)
{
    std::printf("%s\t%.3f\t%s\n", name, value, unit);
    std::fflush(stdout);
}

inline double Ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}
