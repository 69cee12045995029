/*
 * Runs each entry of the shared text decoder table through Cp936Decoder and compares the result
 * with the entry's text.
 */
#include "Cp936Decoder.h"

#include "TextDecoderCases.h"

#include <gtest/gtest.h>

namespace {

class Cp936DecoderTest : public testing::TestWithParam<TextDecoderCase>
{
};

TEST_P(Cp936DecoderTest, decodesAsWindowsDoes)
{
    EXPECT_EQ(Cp936Decoder().decode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(KeyText, Cp936DecoderTest, testing::ValuesIn(textDecoderCases));

} // namespace
