#pragma once

// A console reporter that keeps each benchmark's median (or its single run), so a summary
// can set every figure beside its target once all have run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            benchmark::BenchmarkName name = run.run_name;
            name.repetitions.clear();
            name.time_type.clear();
            results_[name.str()] = run;
        }
    }

protected:
    // The benchmark of that name with its arguments ("BM_Contains/len:8/stored:1"), or null.
    const Run *find(const std::string &name) const
    {
        const auto found = results_.find(name);
        return found == results_.end() ? nullptr : &found->second;
    }

    static double nanoseconds(const Run &run)
    {
        double scale = 1;
        switch (run.time_unit) {
        case benchmark::kNanosecond: scale = 1; break;
        case benchmark::kMicrosecond: scale = 1e3; break;
        case benchmark::kMillisecond: scale = 1e6; break;
        case benchmark::kSecond: scale = 1e9; break;
        }
        return run.GetAdjustedRealTime() * scale;
    }

    static const char *verdict(bool met) { return met ? "met" : "MISSED"; }

private:
    std::map<std::string, Run> results_;
};
