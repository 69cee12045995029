// Start-up cost of the real window against a bare Qt window of the same size: the time from
// main() to the first painted frame on Qt's offscreen platform, and the peak resident memory
// (VmHWM) at that frame. Each start runs in a child process of its own (this program started
// again with --first-frame=<window>), so that no window inherits another's caches and each peak
// belongs to one window alone. The goal is a ratio of at most 1.3 for both figures.
//
// A bare window draws no text, so it never loads a font. The third window, bare but for one
// caption in the form's Song face, shows what any window with Chinese text pays for that alone.

#include "TApplication.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <array>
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
    Text,
    Real
};
constexpr std::array<const char*, 3> windowNames{"bare", "text", "real"};

const char* nameOf(Window window)
{
    return windowNames[window];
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
// "first-frame <µs from main to frame> <µs from window construction to frame> <VmHWM KiB>".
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
        if (kind == Text) {
            QFont song(QStringLiteral("宋体"));
            song.setPixelSize(12);
            window->setFont(song);
            (new QLabel(QStringLiteral("版本升级器---Tesmarin"), window.get()))->move(20, 20);
        }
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
    std::printf("first-frame %lld %lld %ld\n", micros(framed - start), micros(framed - appReady),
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
    // Qt's own warnings go to the same pipe and are shown only if the child fails.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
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
    const bool exited = spawned == 0 && ::waitpid(child, &status, 0) == child &&
                        WIFEXITED(status) && WEXITSTATUS(status) == 0;

    long long toFrame = 0;
    long long window = 0;
    long peak = 0;
    const std::size_t line = output.find("first-frame ");
    if (!exited || line == std::string::npos ||
        std::sscanf(output.c_str() + line, "first-frame %lld %lld %ld", &toFrame, &window, &peak) !=
            3) {
        std::fprintf(stderr, "the %s window's start failed:\n%s\n", nameOf(kind), output.c_str());
        return std::nullopt;
    }
    return Start{toFrame / 1e6, window / 1e6, static_cast<double>(peak)};
}

// Sums per window kind, for the ratios printed at the end.
struct Totals
{
    double toFrameSeconds = 0;
    double peakKib = 0;
    long long starts = 0;
};
std::array<Totals, 3> totals;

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
    ->Arg(Text)
    ->Arg(Real)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double mean(Window kind, double Totals::*field)
{
    return totals[kind].*field / static_cast<double>(totals[kind].starts);
}

void printRatio(Window kind, Window baseline)
{
    std::printf("%s/%s window, main() to first frame: %.1f ms / %.1f ms = %.2f\n", nameOf(kind),
                nameOf(baseline), 1e3 * mean(kind, &Totals::toFrameSeconds),
                1e3 * mean(baseline, &Totals::toFrameSeconds),
                mean(kind, &Totals::toFrameSeconds) / mean(baseline, &Totals::toFrameSeconds));
    std::printf("%s/%s window, peak resident memory:  %.1f MiB / %.1f MiB = %.2f\n", nameOf(kind),
                nameOf(baseline), mean(kind, &Totals::peakKib) / 1024,
                mean(baseline, &Totals::peakKib) / 1024,
                mean(kind, &Totals::peakKib) / mean(baseline, &Totals::peakKib));
}

void printRatios()
{
    if (std::any_of(totals.begin(), totals.end(), [](const Totals& t) { return t.starts == 0; }))
        return;
    std::printf("\n");
    printRatio(Real, Bare);
    printRatio(Real, Text);
    printRatio(Text, Bare);
    const bool met =
        mean(Real, &Totals::toFrameSeconds) <= goalRatio * mean(Bare, &Totals::toFrameSeconds) &&
        mean(Real, &Totals::peakKib) <= goalRatio * mean(Bare, &Totals::peakKib);
    std::printf("%s: the goal is a real/bare ratio of at most %.1f for both\n",
                met ? "MEETS GOAL" : "MISSES GOAL", goalRatio);
}

} // namespace

int main(int argc, char* argv[])
{
    const Clock::time_point start = Clock::now();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 2 && std::strncmp(argv[1], childOption, std::strlen(childOption)) == 0) {
        const char* name = argv[1] + std::strlen(childOption);
        const auto kind = std::find_if(windowNames.begin(), windowNames.end(),
                                       [&](const char* n) { return std::strcmp(n, name) == 0; });
        if (kind == windowNames.end())
            return 2;
        return firstFrame(static_cast<Window>(kind - windowNames.begin()), argv[0], start);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
