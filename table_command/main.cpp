#include <cstdio>
#include <string_view>
#include <vector>

#include "table_command/table_command.h"

int main(int argc, char **argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return table_command::run(arguments, number_text::locale_decimal_separator(), stdout, stderr);
}
