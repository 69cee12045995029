#include "DriverIdentity.h"

#include "TemporaryDirectory.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

// A driver's path as the window identifies it to its key host: absolute and resolved, with the
// numbers of the file there, or none when there is no file.

namespace {

namespace fs = std::filesystem;

struct IdentityCase
{
    const char* name;
    std::function<fs::path(const fs::path& folder)> given;
    const char* named; // the path identified, in the folder
    bool file;         // a file is there, whose numbers are given
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.name;
}

class DriverIdentityOf : public testing::TestWithParam<IdentityCase>
{
};

TEST_P(DriverIdentityOf, IsTheResolvedPathAndItsFile)
{
    const IdentityCase& c = GetParam();
    const TemporaryDirectory temporary;
    // Resolved itself, so that a temporary folder reached through a link compares.
    const fs::path folder = fs::canonical(temporary.path());
    fs::create_directory(folder / "sub");
    std::ofstream(folder / "d.so") << "driver";
    fs::create_symlink(folder / "d.so", folder / "sub" / "link.so");

    const DriverIdentity identity = identifyDriver(c.given(folder));
    EXPECT_EQ(identity.path, folder / c.named);
    struct stat status
    {
    };
    if (c.file) {
        ASSERT_EQ(::stat((folder / c.named).c_str(), &status), 0);
        EXPECT_EQ(identity.device, status.st_dev);
        EXPECT_EQ(identity.inode, status.st_ino);
    } else {
        EXPECT_EQ(identity.device, 0u);
        EXPECT_EQ(identity.inode, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Path, DriverIdentityOf,
    testing::Values(
        IdentityCase{"absolute", [](const fs::path& f) { return f / "d.so"; }, "d.so", true},
        IdentityCase{"dotSteps", [](const fs::path& f) { return f / "." / "sub" / ".." / "d.so"; },
                     "d.so", true},
        // Named as a user names a file beside them.
        IdentityCase{"relative", [](const fs::path& f) { return "." / fs::relative(f / "d.so"); },
                     "d.so", true},
        IdentityCase{"link", [](const fs::path& f) { return f / "sub" / "link.so"; }, "d.so", true},
        IdentityCase{"missing", [](const fs::path& f) { return f / "." / "sub" / "none.so"; },
                     "sub/none.so", false}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

} // namespace
