#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "table_command/table_command.h"

int main(int argc, char **argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const int status = table_command::run(arguments, number_text::locale_decimal_separator(), stdout, stderr);
    // Some file systems report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0 && status != table_command::output_failed)
        return table_command::write_failure(errno, stderr);
    return status;
}
