#include "Language.h"

#include <gtest/gtest.h>

// Built twice, each run under a locale of its own: the language the program takes from the
// system it runs on.
TEST(UserLanguage, EXPECTED_LANGUAGE)
{
    EXPECT_EQ(userLanguage(), Language::EXPECTED_LANGUAGE);
}
