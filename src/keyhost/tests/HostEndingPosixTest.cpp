#include "HostEnding.h"
#include "Message.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>

// How a host's end reads, in each language: the signal's name is the catalogue's, and a signal
// it does not name is given by its number, without a gap where a name would be.

namespace {

struct EndingCase
{
    const char* name;
    int status; // as waitpid() gives it
    Language language;
    const char* text;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostEndingStatus : public testing::TestWithParam<EndingCase>
{
};

TEST_P(HostEndingStatus, ReadsInTheLanguage)
{
    EXPECT_EQ(describeWaitStatus(GetParam().status, GetParam().language), GetParam().text);
}

constexpr int killedBy(int signal)
{
    return W_EXITCODE(0, signal);
}

// SIGSTKFLT has a default action that ends a process, but nothing sends it to a program here.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HostEndingStatus,
    testing::Values(
        EndingCase{"segmentationFaultEnglish", killedBy(SIGSEGV), Language::English,
                   "was ended by signal 11 (Segmentation fault)"},
        EndingCase{"segmentationFaultChinese", killedBy(SIGSEGV), Language::Chinese,
                   "被信号 11（段错误）终止"},
        EndingCase{"coreDumpedReadsTheSame", killedBy(SIGSEGV) | WCOREFLAG, Language::Chinese,
                   "被信号 11（段错误）终止"},
        EndingCase{"busErrorEnglish", killedBy(SIGBUS), Language::English,
                   "was ended by signal 7 (Bus error)"},
        EndingCase{"killedChinese", killedBy(SIGKILL), Language::Chinese, "被信号 9（已杀死）终止"},
        EndingCase{"brokenPipeChinese", killedBy(SIGPIPE), Language::Chinese,
                   "被信号 13（管道已断开）终止"},
        EndingCase{"unnamedEnglish", killedBy(SIGSTKFLT), Language::English,
                   "was ended by signal 16"},
        EndingCase{"unnamedChinese", killedBy(SIGSTKFLT), Language::Chinese, "被信号 16 终止"},
        EndingCase{"realTimeUnnamed", killedBy(40), Language::English, "was ended by signal 40"},
        EndingCase{"exitedChinese", W_EXITCODE(3, 0), Language::Chinese, "以状态 3 退出"}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// Each named signal reads in English as the system describes it, so that no entry of the table
// names another signal, and no two share a Chinese name.
TEST(HostEnding, EachNamedSignalIsTheOneTheSystemDescribes)
{
    std::map<std::string, int> chineseNames;
    for (int signal = 1; signal < NSIG; ++signal) {
        const std::optional<MessageId> name = signalName(signal);
        if (!name)
            continue;
        const char* description = ::sigdescr_np(signal);
        ASSERT_NE(description, nullptr) << "signal " << signal;
        EXPECT_EQ(message(*name, Language::English), description) << "signal " << signal;
        const auto [named, fresh] = chineseNames.emplace(message(*name, Language::Chinese), signal);
        EXPECT_TRUE(fresh) << "signals " << named->second << " and " << signal << " are both "
                           << named->first;
    }
    EXPECT_FALSE(chineseNames.empty()) << "no signal is named";
}

} // namespace
