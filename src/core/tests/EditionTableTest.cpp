/*
 * Checks the edition table and the lookup by code that runs over it. The first tests walk the
 * table for its items, the shape of its codes and their uniqueness; the next looks up each code
 * and expects its own entry back. The parameterized test then damages valid codes in small ways
 * and expects no edition.
 */
#include "EditionTable.h"

#include "CaseNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace std::string_literals;

// The list item whose text each entry carries, in entry order.
constexpr std::array<int, 51> itemOfEntry{
    0,  1,  2,  3,  32, 33, 34, 35, 15, 10, // entries 1-10
    21, 25, 26, 30, 31, 17, 18, 19, 22, 23, // entries 11-20
    24, 27, 28, 29, 36, 37, 38, 20, 39, 40, // entries 21-30
    4,  5,  6,  7,  8,  11, 12, 13, 14, 41, // entries 31-40
    9,  16, 45, 46, 47, 48, 49, 50, 51, 52, // entries 41-50
    53,                                     // entry 51
};
// Counted from 1 like the comments above, so it is compared with i + 1: index 19, whose item is
// 23.
constexpr std::size_t shortenedEntry = 20;

TEST(EditionTableTest, entriesCarryTheirItems)
{
    // The same index runs through both arrays, so a new table entry needs its element in
    // itemOfEntry too.
    for (std::size_t i = 0; i < editionTable.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(editionTable[i].item, itemOfEntry[i]);
        EXPECT_EQ(editionTable[i].naming == Edition::Naming::Shortened, i + 1 == shortenedEntry);
    }
}

TEST(EditionTableTest, codesAreTwelveLettersThenTwoDigitsAndDistinct)
{
    std::set<std::string_view> codes;
    for (const Edition& edition : editionTable) {
        SCOPED_TRACE(std::string(edition.code));
        // Has to be an ASSERT: the iterators at begin() + 12 below are valid only if the code is
        // long enough.
        ASSERT_EQ(edition.code.size(), productCodeLength);
        EXPECT_TRUE(std::all_of(edition.code.begin(), edition.code.begin() + 12, [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        }));
        EXPECT_TRUE(std::all_of(edition.code.begin() + 12, edition.code.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }));
        EXPECT_TRUE(codes.insert(edition.code).second) << "code used twice";
        EXPECT_FALSE(edition.text.empty());
    }
}

TEST(EditionTableTest, everyCodeNamesItsOwnEntry)
{
    // Iterates by reference because the addresses are compared; a copy of the entry would never
    // match.
    for (const Edition& edition : editionTable)
        EXPECT_EQ(editionFor(edition.code), &edition) << edition.code;
}

struct Unknown
{
    const char* name;
    // A std::string rather than a C string, so that a case can carry a NUL.
    std::string code;

    friend void PrintTo(const Unknown& c, std::ostream* out) { *out << c.name; }
};

std::string codeOf(std::size_t entry)
{
    // Takes the entry number counted from 1. Entry 0 wraps to a huge index, which at() answers
    // with an exception.
    return std::string(editionTable.at(entry - 1).code);
}

std::string withByte(std::string code, std::size_t index, char byte)
{
    code[index] = byte;
    return code;
}

std::string lowerCase(std::string code)
{
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

class UnknownCodeTest : public testing::TestWithParam<Unknown>
{
};

TEST_P(UnknownCodeTest, namesNoEdition)
{
    EXPECT_EQ(editionFor(GetParam().code), nullptr);
}

// Several cases keep the full length and go wrong in one place only, such as the leading blank
// followed by 13 bytes of the code. The "\0"s suffix matters: a plain literal would append
// nothing.
INSTANTIATE_TEST_SUITE_P(
    EditionTable, UnknownCodeTest,
    testing::Values(Unknown{"blanks", std::string(14, ' ')}, Unknown{"empty", ""},
                    Unknown{"lower case", lowerCase(codeOf(1))},
                    Unknown{"one letter in the other case", withByte(codeOf(45), 0, 'c')},
                    Unknown{"twelve bytes right, last two blank", codeOf(1).substr(0, 12) + "  "},
                    Unknown{"twelve bytes right, last two other", codeOf(1).substr(0, 12) + "99"},
                    Unknown{"prefix only", codeOf(1).substr(0, 13)},
                    Unknown{"code and one byte more", codeOf(1) + " "},
                    Unknown{"NUL in the code", withByte(codeOf(1), 5, '\0')},
                    Unknown{"NUL after the code", codeOf(1).substr(0, 13) + "\0"s},
                    Unknown{"leading blank", " "s.append(codeOf(1), 0, 13)}),
    CaseNamed());

} // namespace
