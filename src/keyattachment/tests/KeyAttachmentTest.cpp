#include "KeyAttachment.h"

#include "EnvironmentOverride.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>

// Each kind of key as a program attaches it: what it gets to read, and that a driver is served
// by a key host, never loaded into the program's own process.

namespace {

enum class Got
{
    Direct,
    Hosted,
};

struct AttachCase
{
    const char* name;
    KeySource source;
    const char* host;
    Got got;
    std::optional<HostFault::Kind> refusal;
    bool reads; // the first record read delivers the sample key's bytes
};

void PrintTo(const AttachCase& c, std::ostream* out)
{
    *out << c.name;
}

class Attach : public testing::TestWithParam<AttachCase>
{
};

std::string sampleBytes(std::size_t count)
{
    std::ifstream image(SAMPLE_KEY, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(image), {}};
    bytes.resize(count);
    return bytes;
}

// Whether the driver at `path` is mapped into this process.
bool loadedHere(const std::filesystem::path& path)
{
#ifdef _WIN32
    return GetModuleHandleW(path.filename().c_str()) != nullptr;
#else
    std::ifstream maps("/proc/self/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), {}};
    return mapped.find(std::filesystem::canonical(path).string()) != std::string::npos;
#endif
}

TEST_P(Attach, GivesTheKeyItsKindAsks)
{
    const AttachCase& c = GetParam();
    const EnvironmentOverride image("EXAMPLE_KEY_IMAGE", std::string(SAMPLE_KEY));

    AttachedKey attached = attachKey(c.source, c.host);

    EXPECT_EQ(attached.key.index(), c.got == Got::Direct ? 0u : 1u);
    EXPECT_EQ(attached.refusal.has_value(), c.refusal.has_value());
    if (attached.refusal && c.refusal) {
        EXPECT_EQ(attached.refusal->kind, *c.refusal);
    }
    KeyMemory& key =
        std::visit([](auto& attachedKey) -> KeyMemory& { return *attachedKey; }, attached.key);
    std::string buffer(16, '\xAA');
    EXPECT_EQ(key.read(0, 16, buffer.data()), c.reads);
    EXPECT_EQ(buffer, c.reads ? sampleBytes(16) : std::string(16, '\xAA'));
    if (c.source.kind == KeySource::Kind::Driver && !c.source.path.empty() &&
        std::filesystem::exists(c.source.path)) {
        EXPECT_FALSE(loadedHere(c.source.path));
    }
}

const KeySource::Kind none = KeySource::Kind::None;
const KeySource::Kind image = KeySource::Kind::Image;
const KeySource::Kind driver = KeySource::Kind::Driver;

const AttachCase kCases[] = {
    {"NoKey", {none, {}}, KEY_HOST, Got::Direct, std::nullopt, false},
    {"VirtualKey", {image, SAMPLE_KEY}, KEY_HOST, Got::Direct, std::nullopt, true},
    {"MissingImage", {image, "absent.key"}, KEY_HOST, Got::Direct, std::nullopt, false},
    {"Driver", {driver, EXAMPLE_DRIVER}, KEY_HOST, Got::Hosted, std::nullopt, true},
    // What keeps a named driver from working is its host's to find, at the first read.
    {"MissingDriver", {driver, "absent-driver"}, KEY_HOST, Got::Hosted, std::nullopt, false},
#ifdef _WIN32
    // No ownership check: a host that cannot start is found at the first read.
    {"MissingHost", {driver, EXAMPLE_DRIVER}, "absent-host.exe", Got::Hosted, std::nullopt, false},
#else
    {"MissingHost",
     {driver, EXAMPLE_DRIVER},
     "/absent-host",
     Got::Direct,
     HostFault::Kind::UntrustedHost,
     false},
    {"HostUnknown",
     {driver, EXAMPLE_DRIVER},
     "",
     Got::Direct,
     HostFault::Kind::UntrustedHost,
     false},
#endif
};

INSTANTIATE_TEST_SUITE_P(Sources, Attach, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AttachCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
