#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Times two kinds of work against each other. They take turns, round by round, so that a change
// in the machine's load between rounds weighs on both alike; a round of each goes first, untimed,
// as first opens and first decoding cost more than all later ones. Under Wine every file or pipe
// call is a round trip to its server: a few runs per round suffice.
namespace timedInTurns {

inline constexpr int rounds = 15;
inline constexpr int runsPerRound = 20;

// Keeps the compiler from dropping work whose result nothing reads.
inline volatile char sink;

struct Medians
{
    double first;  // microseconds per run of the first work
    double second; // of the second
    double ratio;  // second / first, round by round
};

namespace detail {

inline double microsecondsPerRun(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runsPerRound; ++i)
        work();
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / runsPerRound;
}

inline double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace detail

inline Medians compare(const std::function<void()>& first, const std::function<void()>& second)
{
    detail::microsecondsPerRun(first);
    detail::microsecondsPerRun(second);
    std::vector<double> firstTimes, secondTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        firstTimes.push_back(detail::microsecondsPerRun(first));
        secondTimes.push_back(detail::microsecondsPerRun(second));
        ratios.push_back(secondTimes.back() / firstTimes.back());
    }
    return {detail::median(firstTimes), detail::median(secondTimes), detail::median(ratios)};
}

} // namespace timedInTurns
