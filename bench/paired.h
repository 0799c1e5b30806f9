// A figure and its reference measured in turn within one benchmark, so that both meet the same load of the machine.
// Ratios of figures taken seconds apart on a busy machine measure the machine; ratios of neighbours measure the code.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace kiv::bench
{

template <class Work>
double SecondsOf(Work& work, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < times; ++round)
    {
        work();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `reference` and then `measured`, each `batch` times in a row, in every iteration. The time of an iteration is
/// that of the batch of `measured`; the counters "seconds" and "reference" hold the seconds of one run of each, and
/// "ratio" the one to the other. A batch keeps short runs long enough to time, and each in its own cache.
/// Register the benchmark with UseManualTime().
template <class Reference, class Measured>
void RunPaired(benchmark::State& state, Reference&& reference, Measured&& measured, int batch = 1)
{
    double referenceSeconds = 0;
    double measuredSeconds = 0;
    for ([[maybe_unused]] const auto round : state)
    {
        referenceSeconds += SecondsOf(reference, batch);
        const double seconds = SecondsOf(measured, batch);
        measuredSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto runs = static_cast<double>(state.iterations()) * batch;
    state.counters["seconds"] = measuredSeconds / runs;
    state.counters["reference"] = referenceSeconds / runs;
    state.counters["ratio"] = measuredSeconds / referenceSeconds;
}

} // namespace kiv::bench
