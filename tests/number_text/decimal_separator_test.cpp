/*
 * Checks that a separator is one whole UTF-8 character cut from the front of the locale's text, or
 * a full stop when the text does not begin with a valid one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "number_text/decimal_separator.h"

namespace {

using number_text::DecimalSeparator;

TEST(DecimalSeparator, IsTheFirstWholeCharacterOfTheLocaleText) {
    EXPECT_EQ(DecimalSeparator::first_character_of(",").text(), ",");
    EXPECT_EQ(DecimalSeparator::first_character_of("\xD9\xAB rest").text(), "\xD9\xAB");  // U+066B
    EXPECT_EQ(DecimalSeparator::first_character_of("\xF0\x9F\x98\x80").text(), "\xF0\x9F\x98\x80");
}

TEST(DecimalSeparator, FallsBackToTheFullStopForTextThatIsNotACharacter) {
    // Among these are a lone lead byte, an overlong form, a surrogate and a value past U+10FFFF.
    for (const char *text : {"", "\xFF", "\xD9", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(DecimalSeparator::first_character_of(text).text(), ".") << testing::PrintToString(text);
}

TEST(DecimalSeparator, FollowsTheNumericLocaleOfTheEnvironment) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    const DecimalSeparator russian = number_text::locale_decimal_separator();
    ::setenv("LC_ALL", "C", 1);
    // The environment must be read again here: an answer kept from the first call would still be a
    // comma.
    const DecimalSeparator plain = number_text::locale_decimal_separator();
    ::unsetenv("LC_ALL");
    EXPECT_EQ(russian.text(), ",");
    EXPECT_EQ(plain.text(), ".");
}

}  // namespace
