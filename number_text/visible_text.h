#pragma once

#include <string>
#include <string_view>

namespace number_text {

// Unicode's format characters (general category Cf) that show nothing where
// they stand: the direction marks, embeddings and isolates, the zero-width
// spaces and joiners, the byte-order mark, the soft hyphen, the tags and the
// like, which copying a number from a web page or a chat brings along. The
// prepended concatenation marks (U+0600..U+0605, U+06DD, U+070F, U+0890,
// U+0891, U+08E2, U+110BD, U+110CD) are format characters too, but signs
// that show, and are not among them. As of Unicode 15.1.
// Ex: U+200F (right-to-left mark) -> true;  U+FEFF -> true;  U+0600 -> false;  U+0020 -> false
bool is_invisible_format_character(char32_t c);

// A field's text as it shows, for the number readings: without the invisible
// format characters, so that 100 between direction marks reads as the 100
// it shows. The readings themselves stay byte for byte what they are; bytes
// that are not well-formed UTF-8 are kept as they come, unless leaving out a
// character between them makes them one, left out too: the text made visible
// again stays as it is.
// Ex: "\u200F100\u200E" -> "100";  "1\u200B000" -> "1000";  "\uFEFF12" -> "12"
//     "1 000" -> "1 000";  "\xFF1" -> "\xFF1"
std::string visible_text(std::string_view text);

}  // namespace number_text
