#include "bench/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

enum Index {
    Start,
    TableCold,
    TableWarm,
    PlannerCold,
    PlannerWarm,
    Click,
    PlanOpen,
    PlanEdit,
    PlanUndo,
    PlanKey,
    PlanHours,
    PlanDialog,
    PlanStart,
    PlanPdf,
    Rss,
    Pss,
    Heap,
    FigureCount
};

// The planner's figures are taken at the file's limit against the same
// window with the first of those groups alone.
constexpr int plannedGroups = 500;

std::vector<Figure> blankFigures(const std::string& platform, bool judged)
{
    std::vector<Figure> f(FigureCount);
    f[Start] = {"start: exec to the calculator painted", platform, "ms", Goal::Ratio, 1.10, {}, {}};
    f[TableCold] = {"table: \"Tabelle\" key to painted, cold", platform, "ms", Goal::Ratio, 1.5, {}, {}};
    f[TableWarm] = {"table: \"Tabelle\" key to painted, warm", platform, "ms", Goal::Ratio, 1.5, {}, {}};
    f[PlannerCold] = {"planner: \"Progetto\" key to painted, cold", platform, "ms", Goal::Ratio, 3, {}, {}};
    f[PlannerWarm] = {"planner: \"Progetto\" key to painted, warm", platform, "ms", Goal::Ratio, 3, {}, {}};
    f[Click] = {"click on a cell to the drawing repainted", platform, "ms", Goal::AtMost, 2, {}, {}};
    f[PlanOpen] = {"planner, 500 groups: file opened to painted", platform, "ms", Goal::Ratio, 1.3, {}, {}};
    f[PlanEdit] = {"planner, 500 groups: cell edit to repainted", platform, "ms", Goal::AtMost, 16, {}, {}};
    f[PlanUndo] = {"planner, 500 groups: undo to repainted", platform, "ms", Goal::AtMost, 16, {}, {}};
    f[PlanKey] = {"planner, 500 groups: supply key to repainted", platform, "ms", Goal::AtMost, 16, {}, {}};
    f[PlanHours] = {"planner, 500 groups: \"Ore per sera\" key to repainted", platform, "ms", Goal::AtMost, 16,
                    {}, {}};
    f[PlanDialog] = {"planner, 500 groups: Apri's dialog answered to painted", platform, "ms", Goal::AtMost, 50,
                     {}, {}};
    f[PlanStart] = {"planner, 500 groups: exec with the plan to the planner painted", platform, "ms", Goal::Ratio,
                    1.3, {}, {}};
    f[PlanPdf] = {"planner, 500 groups: PDF written", platform, "ms", Goal::AtMost, 100, {}, {}};
    f[Rss] = {"peak RSS, three windows open", platform, "MB", Goal::ExtraMegabytes, 2.5, {}, {}};
    f[Pss] = {"PSS, three windows open", platform, "MB", Goal::None, 0, {}, {}};
    f[Heap] = {"heap peak, three windows open", platform, "MB", Goal::AtMost, 2.5, {}, {}};
    if (!judged)
        for (auto& figure : f)
            figure.goal = Goal::None;
    return f;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::string> referenceArguments(std::vector<std::string> arguments, const WindowSizes& sizes)
{
    arguments.insert(arguments.end(), {sizes.main, sizes.table, sizes.help, sizes.planner});
    return arguments;
}

// The calculator and the reference with the same arguments, in the order
// given; empty if either failed.
struct Reports {
    ChildReport calculator, reference;
};
std::optional<Reports> runBoth(const Platform& platform, const WindowSizes& sizes,
                               const std::vector<std::string>& arguments, bool calculatorFirst)
{
    std::optional<ChildReport> calculator, reference;
    for (int turn = 0; turn < 2; ++turn) {
        if ((turn == 0) == calculatorFirst)
            calculator = runChild(Program::Calculator, platform, arguments);
        else
            reference = runChild(Program::Reference, platform, referenceArguments(arguments, sizes));
    }
    if (!calculator || !reference)
        return std::nullopt;
    return Reports{*calculator, *reference};
}

std::optional<double> startMilliseconds(const ChildReport& report)
{
    const auto painted = report.number("painted_ns");
    if (!painted)
        return std::nullopt;
    return (*painted - report.spawnedNs) / 1e6;
}

bool addPair(Figure& figure, std::optional<double> measured, std::optional<double> reference, double scale = 1)
{
    if (!measured || !reference)
        return false;
    figure.pairs.push_back({*measured * scale, *reference * scale});
    return true;
}

}  // namespace

std::optional<WindowSizes> windowSizes(const Platform& platform)
{
    const auto report = runChild(Program::Calculator, platform, {"sizes"});
    if (!report)
        return std::nullopt;
    auto one = [&](const char* name) {
        const auto found = report->lines.find(name);
        return found == report->lines.end() || found->second.empty() ? std::string() : found->second.front();
    };
    WindowSizes sizes{one("main_size"), one("table_size"), one("help_size"), one("planner_size")};
    if (sizes.main.empty() || sizes.table.empty() || sizes.help.empty() || sizes.planner.empty())
        return std::nullopt;
    return sizes;
}

std::vector<Figure> measureWindows(const Platform& platform, const WindowSizes& sizes, const WindowSampling& sampling)
{
    auto figures = blankFigures(platform.name, sampling.judged);
    const std::string openings = std::to_string(sampling.openings), clicks = std::to_string(sampling.clicks);
    auto fail = [&](const char* what) {
        for (auto& f : figures)
            f.failure = std::string("a child failed in ") + what;
        return figures;
    };
    const bool terminal = isatty(STDERR_FILENO);
    for (int s = 0; s < sampling.samples; ++s) {
        if (terminal)
            std::fprintf(stderr, "\r%s: sample %d of %d", platform.name.c_str(), s + 1, sampling.samples);
        const bool calculatorFirst = s % 2 == 0;

        const auto started = runBoth(platform, sizes, {"start", "0"}, calculatorFirst);
        if (!started)
            return fail("start");
        const auto& c = started->calculator;
        const auto& r = started->reference;
        constexpr double megabytes = 1e-6;
        if (!addPair(figures[Start], startMilliseconds(c), startMilliseconds(r)) ||
            !addPair(figures[Rss], c.number("rss_bytes"), r.number("rss_bytes"), megabytes) ||
            !addPair(figures[Pss], c.number("pss_bytes"), r.number("pss_bytes"), megabytes) ||
            !addPair(figures[Heap], c.number("heap_bytes"), r.number("heap_bytes"), megabytes))
            return fail("start");

        for (const auto& [mode, cold, warm] : {std::tuple{"table", TableCold, TableWarm},
                                               std::tuple{"planner", PlannerCold, PlannerWarm}}) {
            const auto opened = runBoth(platform, sizes, {mode, openings}, calculatorFirst);
            const auto windowTimes = opened ? opened->calculator.numbers("open_ms") : std::vector<double>{};
            const auto emptyTimes = opened ? opened->reference.numbers("open_ms") : std::vector<double>{};
            if (windowTimes.size() < 2 || emptyTimes.size() < 2)
                return fail(mode == std::string("table") ? "the table's opening" : "the planner's opening");
            figures[cold].pairs.push_back({windowTimes.front(), emptyTimes.front()});
            figures[warm].pairs.push_back({median({windowTimes.begin() + 1, windowTimes.end()}),
                                           median({emptyTimes.begin() + 1, emptyTimes.end()})});
        }

        // The click's reference is in the same process: the drawing repainted
        // with nothing changed.
        const auto clicked = runChild(Program::Calculator, platform, {"click", clicks});
        if (!clicked || clicked->numbers("click_ms").empty() || clicked->numbers("repaint_ms").empty())
            return fail("the clicks");
        figures[Click].pairs.push_back({median(clicked->numbers("click_ms")), median(clicked->numbers("repaint_ms"))});

        // The planner's reference is the same window with one group.
        std::optional<ChildReport> many, one;
        for (int turn = 0; turn < 2; ++turn) {
            const bool full = (turn == 0) == calculatorFirst;
            (full ? many : one) =
                runChild(Program::Calculator, platform, {"plan", std::to_string(full ? plannedGroups : 1), clicks});
        }
        if (!many || !one)
            return fail("the planner's figures");
        for (const auto& [name, index] :
             {std::pair{"open_ms", PlanOpen}, std::pair{"edit_ms", PlanEdit}, std::pair{"undo_ms", PlanUndo},
              std::pair{"key_ms", PlanKey}, std::pair{"hours_ms", PlanHours}, std::pair{"dialog_ms", PlanDialog},
              std::pair{"pdf_ms", PlanPdf}}) {
            if (many->numbers(name).empty() || one->numbers(name).empty())
                return fail("the planner's figures");
            figures[index].pairs.push_back({median(many->numbers(name)), median(one->numbers(name))});
        }

        // The program started with a plan on its command line, against the
        // same start with the plan's first group alone.
        char folder[] = "/tmp/luci-bench-XXXXXX";
        if (!mkdtemp(folder))
            return fail("the planner's start");
        std::optional<double> startMany, startOne;
        for (int turn = 0; turn < 2; ++turn) {
            const bool full = (turn == 0) == calculatorFirst;
            const std::string file = std::string(folder) + (full ? "/molti.presepio" : "/uno.presepio");
            const auto written = runChild(Program::Calculator, platform,
                                          {"planfile", std::to_string(full ? plannedGroups : 1), file});
            const auto started = written ? runChild(Program::Calculator, platform, {"planstart", file}) : std::nullopt;
            (full ? startMany : startOne) = started ? startMilliseconds(*started) : std::nullopt;
            std::remove(file.c_str());
        }
        rmdir(folder);
        if (!addPair(figures[PlanStart], startMany, startOne))
            return fail("the planner's start");
    }
    if (terminal)
        std::fprintf(stderr, "\n");
    return figures;
}

std::vector<Figure> unmeasuredWindows(const std::string& platform, const std::string& why)
{
    auto figures = blankFigures(platform, false);
    for (auto& f : figures)
        f.failure = why;
    return figures;
}
