#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace table_file {

// The two ways a table is written out.
//  tab_separated: a tab between cells, "\n" after every row, texts as they are;
//                 what mirtal-table prints and what the clipboard takes.
//  csv:           RFC 4180: the field separator between cells, "\r\n" after
//                 every row, and a field holding the separator, a quote, CR or
//                 LF in quotes with its quotes doubled.
enum class Format { tab_separated, csv };

// The CSV field separator that does not clash with the numbers' decimal
// separator, as spreadsheets expect it.
// Ex: "," -> ';';  "." -> ','
char csv_field_separator(std::string_view decimal_separator);

// The format a file's name asks for: ".csv" in any case is CSV, anything else tab-separated.
// Ex: "вклад.CSV" -> csv;  "вклад.tsv" -> tab_separated;  "вклад" -> tab_separated
Format format_for_file_name(std::string_view file_name);

// Writes a table row by row, UTF-8, in pieces of about 64 KiB, so that a table
// of any length takes constant memory. The sink takes each piece and answers
// false when it could not write it; from then on nothing more is written and
// failed() is true.
class TableWriter {
public:
    using Sink = std::function<bool(std::string_view piece)>;

    TableWriter(Format format, char csv_separator, Sink sink);
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    void write_row(std::span<const std::string_view> cells);
    // Hands what is left to the sink; true when every piece was written.
    bool finish();
    bool failed() const { return failed_; }

private:
    void append_field(std::string_view text);
    void hand_over();

    static constexpr std::size_t piece_size = 64 * 1024;

    Format format_;
    char csv_separator_;
    Sink sink_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace table_file
