#pragma once
// How the benchmarks print a figure: "name<TAB>value<TAB>unit"; and the best
// and the median of a few runs of one step.

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>

inline void Print(const char *name, double value, const char *unit)
{
    std::printf("%s\t%.3f\t%s\n", name, value, unit);
    std::fflush(stdout);
}

inline double Ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The fastest of three runs, in ms: the first also warms the caches.
inline double Best(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, Ms(t));
    }
    return best;
}

inline double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
