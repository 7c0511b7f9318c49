#include "visible_text.h"

#include <algorithm>
#include <array>

#include "utf8.h"

namespace number_text {
namespace {

struct CodePointRange {
    char32_t first, last;
};

// The invisible format characters, in order: DerivedGeneralCategory.txt's Cf
// of Unicode 15.1 less the prepended concatenation marks of PropList.txt.
constexpr std::array<CodePointRange, 14> invisible_format_characters{{
    {0x00AD, 0x00AD},    // soft hyphen
    {0x061C, 0x061C},    // Arabic letter mark
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x202A, 0x202E},    // direction embeddings and overrides, their pop
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x206F},    // direction isolates, their pop; deprecated shaping controls
    {0xFEFF, 0xFEFF},    // zero-width no-break space: the byte-order mark
    {0xFFF9, 0xFFFB},    // interlinear annotation controls
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical symbol beam, tie, slur and phrase controls
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
}};

// No invisible format character is written with a smaller lead byte than this (U+00AD is C2 AD).
constexpr unsigned char least_lead_byte = 0xC2;

}  // namespace

bool is_invisible_format_character(char32_t c) {
    const auto after = std::upper_bound(invisible_format_characters.begin(), invisible_format_characters.end(), c,
                                        [](char32_t code, const CodePointRange &range) { return code < range.first; });
    return after != invisible_format_characters.begin() && c <= (after - 1)->last;
}

namespace {

// Leaves out the character `text` ends with when it is an invisible format character.
void drop_invisible_end(std::string &text) {
    for (std::size_t length = 2; length <= std::min<std::size_t>(4, text.size()); ++length) {
        const Utf8Character character = first_utf8_character(std::string_view(text).substr(text.size() - length));
        if (character.length == length && is_invisible_format_character(character.code_point)) {
            text.erase(text.size() - length);
            return;
        }
    }
}

}  // namespace

std::string visible_text(std::string_view text) {
    // Most texts are ASCII: nothing to look at.
    if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= least_lead_byte; }))
        return std::string(text);
    // A character at a time (a byte that is not UTF-8 alone), each left out
    // as soon as the text ends with it: so that stray bytes either side of a
    // character left out, which can make another one together, are left out
    // with it, and the text made visible again stays as it is.
    std::string visible;
    visible.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::max<std::size_t>(first_utf8_character(text.substr(i)).length, 1);
        visible.append(text, i, length);
        drop_invisible_end(visible);
        i += length;
    }
    return visible;
}

}  // namespace number_text
