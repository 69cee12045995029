#include "TrustedPath.h"

#include "HostedKey.h"
#include "TrustedStart.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// The trust check follows a path one name at a time, links by what they hold, and checks every
// folder on the way; what it opens is what runs. Each case walks a small tree made under the
// build tree, whose folders above pass the check.

namespace {

namespace fs = std::filesystem;

// The tree:
//   safe/            d.so, group-writable.so (mode 664), sub/, and links:
//                    to-d -> d.so, absolute -> <root>/safe/d.so, to-open -> ../open/d.so,
//                    lib -> ../open, via-open -> ../open/back, loop-a -> loop-b,
//                    loop-b -> loop-a
//   open/            mode 777, as /tmp is: d.so, and back -> ../safe/d.so
//   other/           belongs to uid 12345 where this test may give it away: d.so
class TrustedPathTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = SCRATCH_FOLDER "/trust-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "safe" / "sub");
        fs::create_directories(root / "open");
        fs::create_directories(root / "other");
        fs::permissions(root / "safe", fs::perms(0755));
        fs::permissions(root / "safe" / "sub", fs::perms(0755));
        fs::permissions(root / "open", fs::perms(0777));
        fs::permissions(root / "other", fs::perms(0755));
        for (const char* file : {"safe/d.so", "safe/group-writable.so", "open/d.so", "other/d.so"})
            makeFile(root / file);
        fs::permissions(root / "safe" / "group-writable.so", fs::perms(0664));
        fs::create_symlink("d.so", root / "safe" / "to-d");
        fs::create_symlink(root / "safe" / "d.so", root / "safe" / "absolute");
        fs::create_symlink("../open/d.so", root / "safe" / "to-open");
        fs::create_symlink("../open", root / "safe" / "lib");
        fs::create_symlink("../open/back", root / "safe" / "via-open");
        fs::create_symlink("../safe/d.so", root / "open" / "back");
        fs::create_symlink("loop-b", root / "safe" / "loop-a");
        fs::create_symlink("loop-a", root / "safe" / "loop-b");
        otherOwner = ::chown((root / "other").c_str(), 12345, 12345) == 0;
    }

    static void TearDownTestSuite() { fs::remove_all(root); }

    static void makeFile(const fs::path& path)
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        ::fchmod(fd, 0644);
        ::close(fd);
    }

    static FileIdentity identityOf(const fs::path& path)
    {
        struct stat status = {};
        ::stat(path.c_str(), &status);
        return {path, static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino)};
    }

    static inline fs::path root;
    static inline bool otherOwner = false;
};

struct Walk
{
    const char* name;
    const char* path; // from the tree's root
    Trust trust;
    const char* file; // the file it leads to, from the root; null when it fails
    std::string why;  // why it fails; "<root>" stands for the tree's root
};

TEST_F(TrustedPathTest, FollowsEachNameAndChecksEveryFolderOnTheWay)
{
    const std::string openFolder = "the folder <root>/open can be written by other users";
    for (const Walk& walk : {
             Walk{"file", "safe/d.so", Trust::Required, "safe/d.so", ""},
             Walk{"link beside it", "safe/to-d", Trust::Required, "safe/d.so", ""},
             Walk{"absolute link", "safe/absolute", Trust::Required, "safe/d.so", ""},
             Walk{"back up a folder", "safe/sub/../d.so", Trust::Required, "safe/d.so", ""},
             Walk{"link into a folder others can write", "safe/to-open", Trust::Required, nullptr,
                  openFolder},
             Walk{"through a folder link", "safe/lib/d.so", Trust::Required, nullptr, openFolder},
             // Where it ends is safe, but whoever writes the folder on the way can change that.
             Walk{"link through a folder others can write", "safe/via-open", Trust::Required,
                  nullptr, openFolder},
             Walk{"named by the user", "safe/to-open", Trust::Named, "open/d.so", ""},
             Walk{"file others can write", "safe/group-writable.so", Trust::Required, nullptr,
                  "the file <root>/safe/group-writable.so can be written by other users"},
             Walk{"links that loop", "safe/loop-a", Trust::Named, nullptr,
                  " cannot be examined (Too many levels of symbolic links)"},
             Walk{"missing", "safe/absent.so", Trust::Named, nullptr,
                  "<root>/safe/absent.so cannot be examined (No such file or directory)"},
             Walk{"a folder", "safe/sub", Trust::Named, nullptr, "<root>/safe/sub is not a file"},
             Walk{"a file as a folder", "safe/d.so/x", Trust::Named, nullptr,
                  "<root>/safe/d.so cannot be examined (Not a directory)"},
         }) {
        SCOPED_TRACE(walk.name);
        std::variant<CheckedFile, std::string> checked = checkFile(root / walk.path, walk.trust);
        if (walk.file == nullptr) {
            ASSERT_TRUE(std::holds_alternative<std::string>(checked));
            std::string why = walk.why;
            if (const std::size_t at = why.find("<root>"); at != std::string::npos)
                why.replace(at, 6, root.string());
            EXPECT_NE(std::get<std::string>(checked).find(why), std::string::npos)
                << std::get<std::string>(checked);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<CheckedFile>(checked)) << std::get<std::string>(checked);
        const CheckedFile& file = std::get<CheckedFile>(checked);
        EXPECT_EQ(file.identity(), identityOf(root / walk.file));
        struct stat opened = {};
        ASSERT_EQ(::fstat(file.descriptor(), &opened), 0);
        EXPECT_EQ(static_cast<std::uint64_t>(opened.st_ino), file.identity().inode);
    }
}

TEST_F(TrustedPathTest, AFolderOfAnotherUserIsRefused)
{
    if (!otherOwner)
        GTEST_SKIP() << "this user cannot give a folder away";
    const std::variant<CheckedFile, std::string> checked =
        checkFile(root / "other" / "d.so", Trust::Required);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked));
    EXPECT_EQ(std::get<std::string>(checked),
              "the folder " + (root / "other").string() + " belongs to another user (uid 12345)");
}

// The host runs from the descriptor the check opened: a link changed after the check leads
// elsewhere, and the host still starts from the file that was checked.
TEST_F(TrustedPathTest, ALinkSwappedAfterTheCheckCannotRunAnotherProgram)
{
    const fs::path link = root / "safe" / "host";
    fs::create_symlink(KEY_HOST, link);
    std::variant<CheckedFile, std::string> checked = checkFile(link, Trust::Required);
    ASSERT_TRUE(std::holds_alternative<CheckedFile>(checked)) << std::get<std::string>(checked);
    fs::remove(link);
    fs::create_symlink("/bin/false", link);

    ::setenv("MISCHIEF_KEY_IMAGE", SAMPLE_KEY, 1);
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), std::get<CheckedFile>(std::move(checked)));
    const std::optional<HostFault> fault = key.open();
    EXPECT_FALSE(fault) << describe(*fault);
    fs::remove(link);
}

struct Start
{
    const char* name;
    fs::path driver;
    fs::path host;
    std::optional<HostFault::Kind> refusal;
    std::string why;                  // the refusal's detail
    std::optional<fs::path> identity; // the driver's file, as the host is to compare it
};

TEST_F(TrustedPathTest, TheHostMustPassTheCheckANamedDriverNeedNot)
{
    fs::create_symlink(root / "open" / "d.so", root / "safe" / "host-in-open");
    for (const Start& start : {
             Start{"named driver in a folder others can write", root / "safe" / "to-open", KEY_HOST,
                   std::nullopt, "", root / "open" / "d.so"},
             Start{"named driver missing", root / "safe" / "absent.so", KEY_HOST, std::nullopt, "",
                   std::nullopt},
             Start{"host linked into a folder others can write", root / "safe" / "d.so",
                   root / "safe" / "host-in-open", HostFault::Kind::UntrustedHost,
                   "the folder " + (root / "open").string() + " can be written by other users",
                   std::nullopt},
             Start{"host missing", root / "safe" / "d.so", root / "safe" / "absent",
                   HostFault::Kind::UntrustedHost,
                   (root / "safe" / "absent").string() +
                       " cannot be examined (No such file or directory)",
                   std::nullopt},
         }) {
        SCOPED_TRACE(start.name);
        std::variant<TrustedStart, HostFault> checked = trustedStart(start.driver, start.host);
        if (start.refusal) {
            ASSERT_TRUE(std::holds_alternative<HostFault>(checked));
            const HostFault& fault = std::get<HostFault>(checked);
            EXPECT_EQ(fault.kind, *start.refusal);
            EXPECT_EQ(fault.driver, start.host);
            EXPECT_EQ(fault.detail, start.why);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<TrustedStart>(checked));
        const TrustedStart& trusted = std::get<TrustedStart>(checked);
        EXPECT_EQ(trusted.host.identity(), identityOf(fs::canonical(KEY_HOST)));
        EXPECT_EQ(trusted.driver,
                  start.identity ? std::optional(identityOf(*start.identity)) : std::nullopt);
    }
    fs::remove(root / "safe" / "host-in-open");
}

} // namespace
