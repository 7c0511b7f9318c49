#pragma once

#include <string>
#include <string_view>

namespace messages {

// A sum, a rate or a product beyond the extended range.
inline constexpr std::string_view floating_point_overflow = "Floating point overflow";

// What a grid says when asked for as many header rows as it has rows or more;
// a run with a negative year count leaves its table so.
inline constexpr std::string_view fixed_rows_refusal = "Fixed row count must be less than row count";

// What a message shows of a text typed, pasted or given on the command line,
// which may be a megabyte long: at most its first 40 bytes, cut at a whole
// UTF-8 character, followed by `ellipsis` where it was cut.
// Ex: shortened("1,5") -> "1,5";  shortened(a megabyte of "ж") -> 20 × "ж" + "..."
std::string shortened(std::string_view text, std::string_view ellipsis = "...");

// The field's text in quotes, shortened.
// Ex: not_a_valid_integer("1,5") -> "'1,5' is not a valid integer value"
std::string not_a_valid_integer(std::string_view text);
// Ex: too_many_years("2147481637") -> "'2147481637' is too many years: the last year must not pass 2147483647"
std::string too_many_years(std::string_view text);
// Ex: not_a_valid_floating_point("abc") -> "'abc' is not a valid floating point value"
std::string not_a_valid_floating_point(std::string_view text);

}  // namespace messages
