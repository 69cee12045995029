/*
 * Decodes each case's bytes with a fresh CodePage936Decoder and expects exactly the case's text,
 * whichever platform's decode() is linked in.
 */
#include "CodePage936Decoder.h"

#include "CaseNames.h"
#include "TextDecoderCases.h"

#include <gtest/gtest.h>

namespace {

class CodePage936DecoderTest : public testing::TestWithParam<TextDecoderCase>
{
};

TEST_P(CodePage936DecoderTest, decodesAsWindowsDoes)
{
    EXPECT_EQ(CodePage936Decoder().decode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(KeyText, CodePage936DecoderTest, testing::ValuesIn(textDecoderCases),
                         CaseNamed());

} // namespace
