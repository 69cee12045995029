// Start-up cost of the real window against the least a window like it can cost: a bare Qt
// window of the same size and title whose only content is one Chinese caption in the form's
// Song face, 12 pixels high. Both pay for the application object, the font database and the
// Song face; what the real window costs beyond that is its controls. The goal is at most 1.1
// times the caption window, in time and in memory.
//
// Time runs from starting the process to its first painted frame on Qt's offscreen platform;
// the processor time the process has used by then (user and system) is shown too, as it
// varies less than the time when the machine is busy. Memory is the peak resident memory
// (VmHWM) at that frame. Every start is a process of its own
// (this program started again with --first-frame=<window>), so that no window inherits
// another's caches and each peak belongs to one window alone. Each round starts both windows,
// in turn first, so that both meet the same load on the machine; the figures are the medians
// over the rounds.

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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// steady_clock is the system's monotonic clock, the same in the parent and in its children.
using Clock = std::chrono::steady_clock;

constexpr double goalRatio = 1.1;
constexpr int rounds = 15;
constexpr const char* childOption = "--first-frame=";

enum Window
{
    Caption,
    Real
};
constexpr std::array<const char*, 2> windowNames{"caption", "real"};

const char* nameOf(Window window)
{
    return windowNames[window];
}

long peakResidentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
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

std::unique_ptr<QWidget> captionWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(586, 368);
    window->setWindowTitle(QStringLiteral("版本升级器---Tesmarin"));
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(12);
    window->setFont(song);
    (new QLabel(QStringLiteral("版本升级器---Tesmarin"), window.get()))->move(20, 20);
    return window;
}

double processorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The child: builds one window, waits for its first frame and prints
// "first-frame <steady clock at the frame, ns> <processor ms> <VmHWM KiB>".
int firstFrame(Window kind, const char* programName)
{
    TApplication application(programName);
    VirtualKey noKey{std::filesystem::path()};
    const std::unique_ptr<QWidget> window =
        kind == Real ? std::make_unique<TForm1>(noKey) : captionWindow();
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
    std::printf("first-frame %lld %.3f %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(framed.time_since_epoch())
                        .count()),
                processorMilliseconds(), peakResidentKib());
    std::fflush(stdout);
    return 0;
}

struct Start
{
    double milliseconds = 0;
    double processorMilliseconds = 0;
    double peakMib = 0;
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
    const Clock::time_point started = Clock::now();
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

    long long framedNs = 0;
    double processorMs = 0;
    long peakKib = 0;
    const std::size_t line = output.find("first-frame ");
    if (!exited || line == std::string::npos ||
        std::sscanf(output.c_str() + line, "first-frame %lld %lf %ld", &framedNs, &processorMs,
                    &peakKib) != 3) {
        std::fprintf(stderr, "the %s window's start failed:\n%s\n", nameOf(kind), output.c_str());
        return std::nullopt;
    }
    const Clock::time_point framed{std::chrono::nanoseconds(framedNs)};
    return Start{std::chrono::duration<double, std::milli>(framed - started).count(), processorMs,
                 peakKib / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every round's figures per window, for the comparison printed at the end.
std::array<std::vector<Start>, 2> starts;

void BM_StartUp(benchmark::State& state)
{
    // The first starts pay for the disk cache; they do not count.
    for (Window kind : {Caption, Real}) {
        if (!startChild(kind)) {
            state.SkipWithError("a child process failed");
            return;
        }
    }
    bool realFirst = false;
    for (auto _ : state) {
        realFirst = !realFirst;
        const std::array<Window, 2> order =
            realFirst ? std::array{Real, Caption} : std::array{Caption, Real};
        for (Window kind : order) {
            const std::optional<Start> start = startChild(kind);
            if (!start) {
                state.SkipWithError("a child process failed");
                return;
            }
            starts[kind].push_back(*start);
        }
        state.SetIterationTime(starts[Real].back().milliseconds / 1e3);
    }
}
BENCHMARK(BM_StartUp)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

double medianOf(Window kind, double Start::*figure)
{
    std::vector<double> values;
    for (const Start& start : starts[kind])
        values.push_back(start.*figure);
    return median(values);
}

void printFigure(const char* figure, double Start::*field, const char* unit)
{
    const double real = medianOf(Real, field);
    const double caption = medianOf(Caption, field);
    std::printf("%-24s %9.1f %-3s %11.1f %-3s %8.2f   at most %.2f\n", figure, real, unit, caption,
                unit, real / caption, goalRatio);
}

void printComparison()
{
    if (starts[Real].empty() || starts[Real].size() != starts[Caption].size())
        return;
    std::printf("\nMedians of %2zu rounds      real window  caption window    ratio   goal\n",
                starts[Real].size());
    printFigure("start to first frame", &Start::milliseconds, "ms");
    printFigure("processor time to it", &Start::processorMilliseconds, "ms");
    printFigure("peak resident memory", &Start::peakMib, "MiB");
}

} // namespace

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 2 && std::strncmp(argv[1], childOption, std::strlen(childOption)) == 0) {
        const char* name = argv[1] + std::strlen(childOption);
        const auto kind = std::find_if(windowNames.begin(), windowNames.end(),
                                       [&](const char* n) { return std::strcmp(n, name) == 0; });
        if (kind == windowNames.end())
            return 2;
        return firstFrame(static_cast<Window>(kind - windowNames.begin()), argv[0]);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparison();
    return 0;
}
