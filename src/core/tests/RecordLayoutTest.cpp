#include "RecordLayout.h"

#include <gtest/gtest.h>

namespace {

// The one place outside the reader that spells out where the record lives: every other test,
// tool and benchmark takes addresses from the layout.
struct Documented
{
    FieldGroup group;
    std::int32_t address;
    std::int32_t count;
    KeyBuffer buffer;
};

constexpr Documented documented[]{
    {FieldGroup::KeyNumber, 10, 5, KeyBuffer::KeyNumber},
    {FieldGroup::ProductCode, 15, 12, KeyBuffer::Code},
    {FieldGroup::ProductCodeEnd, 27, 2, KeyBuffer::Short},
    {FieldGroup::RecordDate, 29, 10, KeyBuffer::Long},
    {FieldGroup::UsageAndMembership, 42, 2, KeyBuffer::Short},
    {FieldGroup::GspAndTrial, 44, 2, KeyBuffer::Short},
    {FieldGroup::SupervisedAndRemote, 46, 2, KeyBuffer::Short},
    {FieldGroup::ProjectNumber, 48, 10, KeyBuffer::Long},
    {FieldGroup::PaymentMode, 54, 1, KeyBuffer::Short},
    {FieldGroup::Packs, 55, 10, KeyBuffer::Long},
};

TEST(RecordLayoutTest, readsTheDocumentedGroupsInOrder)
{
    ASSERT_EQ(std::size(documented), recordLayout.size());
    for (std::size_t i = 0; i < recordLayout.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recordLayout[i].group, documented[i].group);
        EXPECT_EQ(recordLayout[i].address, documented[i].address);
        EXPECT_EQ(recordLayout[i].count, documented[i].count);
        EXPECT_EQ(recordLayout[i].buffer, documented[i].buffer);
    }
    EXPECT_EQ(recordEnd(), 65);
}

TEST(RecordLayoutTest, buffersHaveTheirPatterns)
{
    using namespace std::string_view_literals;
    EXPECT_EQ(shapeOf(KeyBuffer::KeyNumber).pattern, "     \0"sv);
    EXPECT_EQ(shapeOf(KeyBuffer::KeyNumber).readOffset, 1u);
    EXPECT_EQ(shapeOf(KeyBuffer::Code).pattern, std::string(12, ' '));
    EXPECT_EQ(shapeOf(KeyBuffer::Short).pattern, "  "sv);
    EXPECT_EQ(shapeOf(KeyBuffer::Long).pattern, std::string(10, ' '));
}

} // namespace
