#pragma once
// Console report of the benchmarks that also keeps each one's CPU time per iteration, so
// a program can print the ratio of the dataset layer to raw SQLite measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A benchmark repeated keeps its median; without repetitions, its one run.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime(); // without the arguments
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "a / b = ratio"; nothing when either did not run.
    void ratio(const char* a, const char* b) const
    {
        auto x = times.find(a), y = times.find(b);
        if (x == times.end() || y == times.end() || y->second == 0)
            return;
        std::printf("%-24s / %-24s = %5.2fx\n", a, b, x->second / y->second);
    }

    std::map<std::string, double> times;
};
