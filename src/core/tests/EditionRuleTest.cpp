/*
 * Checks editionControls, which turns a list position into the state of a group of controls. Each
 * Decision pairs a position with the outcome expected for it, and one parameterized test compares
 * the two. The positions sit on both sides of each change of outcome: -1 and 0, 3 and 4, then 46,
 * 47 and 48.
 */
#include "EditionRule.h"

#include <gtest/gtest.h>

namespace {

constexpr EditionControls gspOffered{false, Visibility::Shown, Visibility::Shown,
                                     Visibility::Shown};
constexpr EditionControls gspWithdrawn{false, Visibility::Hidden, Visibility::Hidden,
                                       Visibility::Shown};
constexpr EditionControls smsIncluded{true, Visibility::Unchanged, Visibility::Unchanged,
                                      Visibility::Hidden};

struct Decision
{
    int position;
    EditionControls controls;

    friend void PrintTo(const Decision& d, std::ostream* out) { *out << "position " << d.position; }
};

class EditionRuleTest : public testing::TestWithParam<Decision>
{
};

TEST_P(EditionRuleTest, decidesByItemPosition)
{
    EXPECT_EQ(editionControls(GetParam().position), GetParam().controls);
}

INSTANTIATE_TEST_SUITE_P(Positions, EditionRuleTest,
                         testing::Values(Decision{0, gspOffered}, Decision{3, gspOffered},
                                         Decision{-1, gspWithdrawn}, Decision{4, gspWithdrawn},
                                         Decision{46, gspWithdrawn}, Decision{48, gspWithdrawn},
                                         Decision{53, gspWithdrawn}, Decision{47, smsIncluded},
                                         Decision{-2, gspWithdrawn}, Decision{54, gspWithdrawn}),
                         [](const testing::TestParamInfo<Decision>& info) {
                             // A test name may not hold a minus sign, so -1 becomes "minus1" while
                             // 47 stays "47". Listing a position twice would repeat a name, which
                             // GoogleTest refuses.
                             const int p = info.param.position;
                             return p < 0 ? "minus" + std::to_string(-p) : std::to_string(p);
                         });

} // namespace
