#pragma once

// The smallest, middle and largest of a benchmark's samples, as counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Spread {

struct Stats
{
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Stats stats(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// Counters name_min, name_median and name_max.
inline void put(benchmark::State &state, const std::string &name, const std::vector<double> &values)
{
    const Stats s = stats(values);
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_max"] = s.max;
}

} // namespace Spread
