#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark that runs Qt's event loop without a window.
#define VELMORA_CORE_BENCHMARK_MAIN() \
    int main(int argc, char **argv) \
    { \
        QCoreApplication app(argc, argv); \
        benchmark::Initialize(&argc, argv); \
        benchmark::RunSpecifiedBenchmarks(); \
        benchmark::Shutdown(); \
        return 0; \
    }
