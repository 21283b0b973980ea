// The X11 benchmarks' table: gathers "SERIES VALUE" lines and prints median, p95 and max of each
// series as a markdown table, each beside its reference and its goal.
//
// Usage: bench-x11-report [FILE...]   (standard input when no file is given)
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Series = std::map<std::string, std::vector<double>>;

// Pools the samples of all inputs by series name, then walks a fixed list of rows and prints one
// markdown line for each row that has samples. Input is read completely before the first row is
// printed, because a row may be compared with a reference series from another file or further down
// the table. Each printed row is reduced to its summary, set against its reference's median where
// there is one, and judged by its goal. The exit status tells only whether the inputs could be
// opened, not whether the goals were met.
struct Summary {
    std::size_t count = 0;
    double median = 0, p95 = 0, max = 0;
};

// Takes its samples by value, so sorting leaves the caller's series in arrival order. The samples
// must not be empty: the indexing and back() rely on at least one, and main checks this before
// both calls. With 10 samples the median is the mean of the fifth and sixth, and p95 has rank
// ceil(9.5) = 10, the largest; with one sample all three figures are that sample.
Summary summarize(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    Summary s;
    s.count = n;
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Nearest rank: the smallest value that at least 95 % of the samples do not exceed.
    s.p95 = values[std::size_t(std::ceil(0.95 * double(n))) - 1];
    s.max = values.back();
    return s;
}

// Which figure is held against the row's limit. The bound is inclusive, so a value equal to the
// limit meets the goal.
enum class Goal { None, RatioAtMost, MedianAtMost, MaxAtMost };

struct Row {
    const char* measure;  // empty: the same measure as the row before
    const char* subject;
    // Must match the name in the input exactly, since it is the lookup key; a series that no row
    // names is read but not printed.
    const char* series;
    const char* reference;  // the series the ratio is taken to, or null
    Goal goal = Goal::None;
    // A factor for RatioAtMost, otherwise in the unit of the series itself; ignored when the goal
    // is None.
    double limit = 0;
};

// The order here is the order of the table. Rows with an empty measure belong to the nearest
// heading above them, so a row moved elsewhere changes its meaning.
const std::vector<Row>& rows() {
    static const std::vector<Row> list{
        {"snap: key press → the window's last ConfigureNotify (ms)", "TARNO (Super+Control+←/→)", "snap.window.tarno",
         "snap.window.openbox", Goal::RatioAtMost, 1.1},
        {"", "openbox's MoveResizeTo binding", "snap.window.openbox", nullptr},
        {"", "wmctrl -e, a process each", "snap.window.wmctrl", "snap.window.openbox"},
        {"snap: key press → the frame's first ConfigureNotify that moves it (ms)", "TARNO", "snap.frame.tarno",
         "snap.frame.openbox", Goal::RatioAtMost, 1.5},
        {"", "openbox's MoveResizeTo binding", "snap.frame.openbox", nullptr},
        {"", "wmctrl -e, a process each", "snap.frame.wmctrl", "snap.frame.openbox"},
        {"drag, 5,000 motions at 1 kHz: CPU of TARNO + openbox + Xvfb (ms)", "TARNO (Super+Control+left button)",
         "drag.cpu.tarno", "drag.cpu.openbox", Goal::RatioAtMost, 1.2},
        {"", "… TARNO", "drag.cpu.tarno.tarno", nullptr},
        {"", "… openbox", "drag.cpu.tarno.openbox", nullptr},
        {"", "… Xvfb", "drag.cpu.tarno.xvfb", nullptr},
        {"", "openbox's Alt+drag, no TARNO", "drag.cpu.openbox", nullptr},
        {"", "… openbox", "drag.cpu.openbox.openbox", nullptr},
        {"", "… Xvfb", "drag.cpu.openbox.xvfb", nullptr},
        {"drag at 1 kHz: the window's end from the pointer's travel (px; 1 = the first motion's step)", "TARNO",
         "drag.off.tarno", nullptr, Goal::MaxAtMost, 1},
        {"", "openbox's Alt+drag", "drag.off.openbox", nullptr},
        {"burst of 5,000 motions: the window's end from the pointer's travel (px)", "TARNO", "burst.off.tarno", nullptr,
         Goal::MaxAtMost, 1},
        {"", "openbox's Alt+drag", "burst.off.openbox", nullptr},
        {"burst of 5,000 motions: how long the server took for them (ms)", "TARNO", "burst.ms.tarno", nullptr},
        {"", "openbox's Alt+drag", "burst.ms.openbox", nullptr},
        {"passive, 10,000 motions at 1 kHz, chord not held: CPU (ms)", "TARNO", "passive.cpu.tarno.tarno", nullptr,
         Goal::MedianAtMost, 30},
        {"", "Xvfb, TARNO running", "passive.cpu.tarno.xvfb", "passive.cpu.none.xvfb", Goal::RatioAtMost, 1.05},
        {"", "Xvfb, no TARNO", "passive.cpu.none.xvfb", nullptr},
        {"start-up → first line on standard output (ms)", "TARNO, no tray", "startup.ready.notray", nullptr,
         Goal::MedianAtMost, 60},
        {"", "TARNO, with a tray (trayer)", "startup.ready.tray", nullptr},
        {"start-up → the instance selection owned (ms)", "TARNO, no tray", "startup.selection.notray", nullptr},
        {"", "TARNO, with a tray (trayer)", "startup.selection.tray", nullptr},
        {"idle, nothing open or armed: wakeups per second", "TARNO and its keeper", "idle.wakeups.both", nullptr,
         Goal::MedianAtMost, 1},
        {"", "… TARNO", "idle.wakeups.tarno", nullptr},
        {"", "… its keeper", "idle.wakeups.keeper", nullptr},
        {"CPU at rest (% of a core)", "TARNO, nothing open", "idle.cpu", nullptr},
        {"", "TARNO, Preferences open", "preferences.cpu", nullptr, Goal::MedianAtMost, 2},
        {"RSS over arms and disarms (MB)", "TARNO: after 15,000 less after 5,000", "rss.growth", nullptr,
         Goal::MaxAtMost, 2},
        {"", "… after the first 20", "rss.start", nullptr},
        {"", "… after 5,000", "rss.first", nullptr},
        {"", "… after 15,000", "rss.all", nullptr},
    };
    return list;
}

void read(std::istream& in, Series& series) {
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        double value = 0;
        // Both words must parse, so blank lines and lines whose second word is not a number are
        // skipped; anything after the value is ignored. Repeated names append, which is how
        // several runs add up to one series.
        if (words >> name >> value) series[name].push_back(value);
    }
}

// From 100 upwards the decimals are dropped: 99.5 gives "99.50", 123.4 gives "123".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(v) >= 100 ? "%.0f" : "%.2f", v);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    Series series;
    if (argc < 2) read(std::cin, series);
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "bench: cannot read %s\n", argv[i]);
            // Stops before the table's header is written, so an unreadable file leaves no partial
            // table on standard output.
            return 1;
        }
        read(in, series);
    }
    std::printf("| measure | made by | n | median | p95 | max | ÷ reference (median) | goal | met |\n");
    std::printf("|---|---|--:|--:|--:|--:|--:|---|---|\n");
    int goals = 0, met = 0;
    const char* measure = "";
    for (const Row& row : rows()) {
        // Remembers the heading even if this row is then skipped, so the first row of the group
        // that has samples carries it.
        if (*row.measure) measure = row.measure;
        const auto found = series.find(row.series);
        if (found == series.end() || found->second.empty()) continue;
        const Summary s = summarize(found->second);
        std::optional<double> ratio;
        if (row.reference) {
            const auto ref = series.find(row.reference);
            if (ref != series.end() && !ref->second.empty()) {
                const double base = summarize(ref->second).median;
                // Without a positive reference median the ratio stays empty, which avoids a
                // division by zero.
                if (base > 0) ratio = s.median / base;
            }
        }
        std::string goal, metText;
        switch (row.goal) {
            case Goal::None:
                break;
            case Goal::RatioAtMost:
                goal = "median ≤ " + number(row.limit) + "×";
                // Compares the unrounded ratio: medians of 5.52 and 5 print as "1.10×" but miss a
                // limit of 1.1. Without a ratio the goal is shown with no verdict.
                if (ratio) metText = *ratio <= row.limit ? "yes" : "no";
                break;
            case Goal::MedianAtMost:
                goal = "median ≤ " + number(row.limit);
                metText = s.median <= row.limit ? "yes" : "no";
                break;
            case Goal::MaxAtMost:
                goal = "max ≤ " + number(row.limit);
                metText = s.max <= row.limit ? "yes" : "no";
                break;
        }
        // Only goals with a verdict count towards the total, so one whose series or reference is
        // absent is not reported as missed.
        if (!metText.empty()) {
            ++goals;
            if (metText == "yes") ++met;
        }
        std::printf("| %s | %s | %zu | %s | %s | %s | %s | %s | %s |\n", measure, row.subject, s.count,
                    number(s.median).c_str(), number(s.p95).c_str(), number(s.max).c_str(),
                    ratio ? (number(*ratio) + "×").c_str() : "", goal.c_str(), metText.c_str());
        // Blanks the heading once printed, so the group's later rows leave that cell empty.
        measure = "";
    }
    std::printf("\ngoals met: %d of %d\n", met, goals);
    return 0;
}
