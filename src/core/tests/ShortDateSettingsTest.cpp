#include "ShortDateSettings.h"

#include "CaseNames.h"
#include "ShortDateSettingsCases.h"

#include <gtest/gtest.h>

namespace {

class ShortDateSettingsTest : public testing::TestWithParam<ShortDateSettingsCase>
{
};

TEST_P(ShortDateSettingsTest, takesTheFormatAndItsSeparator)
{
    const ShortDateSettingsCase& c = GetParam();

    const ShortDateFormat result = shortDateFormat(c.format, c.separatorSetting);

    EXPECT_EQ(result.format, c.format);
    EXPECT_EQ(result.separator, c.separator);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Settings, ShortDateSettingsTest, testing::ValuesIn(shortDateSettingsCases),
                         CaseNamed());
