#pragma once

#include "TApplication.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

// Runs the registered benchmarks inside the program's own application object, on Qt's
// offscreen platform and under a year/month/day short-date format whatever the caller's
// environment says, so that record dates convert and figures compare between machines.
// `display` reports the results in place of the console's usual table.
inline int runWindowBenchmarks(int argc, char* argv[],
                               benchmark::BenchmarkReporter* display = nullptr)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_TIME", "zh_CN.UTF-8", 1);
    TApplication application(argv[0]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(display);
    benchmark::Shutdown();
    return 0;
}
