// Start-up cost of the real window against a bare Qt window of the same size: the time from
// main() to the first painted frame on Qt's offscreen platform, and the peak resident memory
// (VmHWM) at that frame. Each start runs in a child process of its own (this program started
// again with --first-frame=real or --first-frame=bare), so that neither window inherits the
// other's caches and each peak belongs to one window alone. The goal is a ratio of at most 1.3
// for both figures.

#include "TApplication.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double goalRatio = 1.3;
constexpr const char* childOption = "--first-frame=";

enum Window
{
    Bare,
    Real
};

const char* nameOf(Window window)
{
    return window == Real ? "real" : "bare";
}

long statusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    }
    return -1;
}

// Quits `loop` once the window's first frame has been painted and handed to the platform.
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget& window, QEventLoop& loop) : m_window(window), m_loop(loop)
    {
        window.installEventFilter(this);
    }

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The whole window is painted and flushed within the event that paints its top
        // level, so a quit queued from here runs after the frame is out.
        if (watched == &m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    QWidget& m_window;
    QEventLoop& m_loop;
    bool m_painted = false;
};

// The child: builds one window, waits for its first frame and prints
// "<µs from main to frame> <µs from window construction to frame> <VmHWM KiB>".
int firstFrame(Window kind, const char* programName, Clock::time_point start)
{
    TApplication application(programName);
    const Clock::time_point appReady = Clock::now();

    VirtualKey noKey{std::filesystem::path()};
    std::unique_ptr<QWidget> window;
    if (kind == Real) {
        window = std::make_unique<TForm1>(noKey);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(586, 368);
    }
    QEventLoop loop;
    FirstFrame frame(*window, loop);
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
    const Clock::time_point framed = Clock::now();
    if (!frame.painted()) {
        std::fprintf(stderr, "the %s window painted no frame\n", nameOf(kind));
        return 1;
    }

    const auto micros = [](Clock::duration d) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    };
    std::printf("%lld %lld %ld\n", micros(framed - start), micros(framed - appReady),
                statusKib("VmHWM:"));
    std::fflush(stdout);
    return 0;
}

struct Start
{
    double toFrameSeconds = 0;
    double windowSeconds = 0;
    double peakKib = 0;
};

std::optional<Start> startChild(Window kind)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const std::string option = std::string(childOption) + nameOf(kind);
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(option.c_str()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string output;
    char chunk[256];
    ssize_t n;
    while (spawned == 0 && (n = ::read(out[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;

    long long toFrame = 0;
    long long window = 0;
    long peak = 0;
    if (std::sscanf(output.c_str(), "%lld %lld %ld", &toFrame, &window, &peak) != 3)
        return std::nullopt;
    return Start{toFrame / 1e6, window / 1e6, static_cast<double>(peak)};
}

// Sums per window kind, for the ratios printed at the end.
struct Totals
{
    double toFrameSeconds = 0;
    double peakKib = 0;
    long long starts = 0;
};
Totals totals[2];

void BM_FirstFrame(benchmark::State& state)
{
    const auto kind = static_cast<Window>(state.range(0));
    state.SetLabel(nameOf(kind));
    // The first start pays for the disk cache; it does not count.
    if (!startChild(kind)) {
        state.SkipWithError("the child process failed");
        return;
    }
    Start sum;
    for (auto _ : state) {
        const std::optional<Start> start = startChild(kind);
        if (!start) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(start->toFrameSeconds);
        sum.toFrameSeconds += start->toFrameSeconds;
        sum.windowSeconds += start->windowSeconds;
        sum.peakKib += start->peakKib;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = 1e3 * sum.windowSeconds / n;
    state.counters["peak_KiB"] = sum.peakKib / n;
    totals[kind].toFrameSeconds += sum.toFrameSeconds;
    totals[kind].peakKib += sum.peakKib;
    totals[kind].starts += state.iterations();
}
BENCHMARK(BM_FirstFrame)
    ->ArgName("window")
    ->Arg(Bare)
    ->Arg(Real)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printRatios()
{
    if (totals[Bare].starts == 0 || totals[Real].starts == 0)
        return;
    const auto mean = [](const Totals& t, double Totals::*field) {
        return t.*field / static_cast<double>(t.starts);
    };
    const double timeRatio =
        mean(totals[Real], &Totals::toFrameSeconds) / mean(totals[Bare], &Totals::toFrameSeconds);
    const double memoryRatio =
        mean(totals[Real], &Totals::peakKib) / mean(totals[Bare], &Totals::peakKib);
    std::printf("\nreal/bare window, main() to first frame: %.1f ms / %.1f ms = %.2f\n",
                1e3 * mean(totals[Real], &Totals::toFrameSeconds),
                1e3 * mean(totals[Bare], &Totals::toFrameSeconds), timeRatio);
    std::printf("real/bare window, peak resident memory:  %.1f MiB / %.1f MiB = %.2f\n",
                mean(totals[Real], &Totals::peakKib) / 1024,
                mean(totals[Bare], &Totals::peakKib) / 1024, memoryRatio);
    std::printf("%s: goal is a ratio of at most %.1f for both\n",
                timeRatio <= goalRatio && memoryRatio <= goalRatio ? "MEETS GOAL" : "MISSES GOAL",
                goalRatio);
}

} // namespace

int main(int argc, char* argv[])
{
    const Clock::time_point start = Clock::now();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 2 && std::strncmp(argv[1], childOption, std::strlen(childOption)) == 0) {
        const char* kind = argv[1] + std::strlen(childOption);
        return firstFrame(std::strcmp(kind, "real") == 0 ? Real : Bare, argv[0], start);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
