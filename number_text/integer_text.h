#pragma once

#include <cstdint>
#include <string>

namespace number_text {

// Ex: integer_text(2011) -> "2011";  integer_text(-7) -> "-7"
std::string integer_text(std::int32_t value);

}  // namespace number_text
