// Built once for each language and run under a locale of it: when the system's loader refuses a
// library without saying why, the reason the program gives is its own, in the user's language.
#include "DriverLibrary.h"
#include "Language.h"
#include "TemporaryDirectory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

// Stands in for the C library's dlerror throughout this program: the loader has nothing to say.
extern "C" char* dlerror() noexcept
{
    return nullptr;
}

namespace {

TEST(SilentLoader, EXPECTED_LANGUAGE)
{
    ASSERT_EQ(userLanguage(), Language::EXPECTED_LANGUAGE) << "the locale gives another language";
    const TemporaryDirectory directory;
    std::string reason;

    EXPECT_EQ(DriverLibrary::open(directory.path() / "keydriver.so", reason), nullptr);
    EXPECT_EQ(reason, Language::EXPECTED_LANGUAGE == Language::Chinese
                          ? "系统未给出原因"
                          : "the system gives no reason");
}

} // namespace
