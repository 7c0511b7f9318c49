#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "number_text/visible_text.h"

namespace {

using namespace std::string_literals;

struct VisibleCase {
    std::string text;
    std::string visible;
};

void PrintTo(const VisibleCase &c, std::ostream *os) { *os << testing::PrintToString(c.text); }

class VisibleText : public testing::TestWithParam<VisibleCase> {};

// What a field hands to the number readings: the characters that show.
// Made visible again, it stays as it is: the window and mirtal-table read the same however often it was.
TEST_P(VisibleText, KeepsWhatShows) {
    const std::string visible = number_text::visible_text(GetParam().text);
    EXPECT_EQ(visible, GetParam().visible);
    EXPECT_EQ(number_text::visible_text(visible), visible);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NumberText, VisibleText, testing::Values(
    // As copying from a web page or a chat brings them: 2, 3 and 4 bytes long.
    VisibleCase{"\u200F100\u200E", "100"},                // right-to-left and left-to-right marks
    VisibleCase{"1\u200B000\u2060", "1000"},              // zero-width space, word joiner
    VisibleCase{"\uFEFF12", "12"},                        // a byte-order mark
    VisibleCase{"1\u00AD5", "15"},                        // a soft hyphen
    VisibleCase{"\u202E5,1\u202C", "5,1"},                // an override and its pop
    VisibleCase{"7\U000E0031\U000E007F", "7"},            // tag characters
    VisibleCase{"\U00013439\U0001343F1", "1"},            // format controls new in Unicode 15
    // What shows stays: the Arabic number sign, a letter just past the Egyptian
    // format controls, spaces, controls and the NUL.
    VisibleCase{"\u0600100", "\u0600100"},
    VisibleCase{"\U000134401", "\U000134401"},
    VisibleCase{" 1\t2\n\0"s, " 1\t2\n\0"s},
    VisibleCase{"\u00A0\u200A\u3000", "\u00A0\u200A\u3000"},
    // Bytes that are not UTF-8 stay as they come, even where they begin like a
    // format character: cut short, overlong, a surrogate.
    VisibleCase{"\xFF" "1", "\xFF" "1"},
    VisibleCase{"\xE2\x80" "1", "\xE2\x80" "1"},
    VisibleCase{"\xF0\x82\x80\x8B", "\xF0\x82\x80\x8B"},
    VisibleCase{"\xED\xA0\x80", "\xED\xA0\x80"},
    // ... unless a format character left out between them joins them into another one, left out too.
    VisibleCase{"\xD8\xD8\x9C\x9C" "1,", "1,"},
    VisibleCase{"\xE2\xE2\x80\x8B\x80\x8F" "5", "5"},
    VisibleCase{"", ""}));
// clang-format on

}  // namespace
