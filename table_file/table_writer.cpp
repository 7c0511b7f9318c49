/*
 * Turns rows of cells into tab-separated or CSV text and passes it on in pieces. write_row appends
 * each cell to one shared buffer through append_field, and hand_over gives that buffer to the sink
 * once it has reached piece_size. finish has to come last, since it sends the remainder that never
 * reached that size.
 */
#include "table_file/table_writer.h"

#include <algorithm>

namespace table_file {

char csv_field_separator(std::string_view decimal_separator) { return decimal_separator == "," ? ';' : ','; }

Format format_for_file_name(std::string_view file_name) {
    constexpr std::string_view csv = ".csv";
    if (file_name.size() < csv.size()) return Format::tab_separated;
    const std::string_view ending = file_name.substr(file_name.size() - csv.size());
    const bool is_csv = std::equal(ending.begin(), ending.end(), csv.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    return is_csv ? Format::csv : Format::tab_separated;
}

TableWriter::TableWriter(Format format, char csv_separator, Sink sink)
    : format_(format), csv_separator_(csv_separator), sink_(std::move(sink)) {
    // The size is checked only after a whole row, so a piece can pass piece_size by part of a row;
    // the spare 4096 bytes take that without a reallocation.
    buffer_.reserve(piece_size + 4096);
}

void TableWriter::write_row(std::span<const std::string_view> cells) {
    const bool csv = format_ == Format::csv;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) buffer_ += csv ? csv_separator_ : '\t';
        append_field(cells[i]);
    }
    buffer_ += csv ? "\r\n" : "\n";
    if (buffer_.size() >= piece_size) hand_over();
}

bool TableWriter::finish() {
    hand_over();
    return !failed_;
}

void TableWriter::append_field(std::string_view text) {
    const auto needs_quotes = [this](char c) { return c == csv_separator_ || c == '"' || c == '\r' || c == '\n'; };
    if (format_ != Format::csv || std::none_of(text.begin(), text.end(), needs_quotes)) {
        buffer_ += text;
        return;
    }
    buffer_ += '"';
    for (const char c : text) {
        if (c == '"') buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void TableWriter::hand_over() {
    if (!failed_ && !buffer_.empty()) failed_ = !sink_(buffer_);
    // Cleared after a failure as well, or the rows still coming would pile up in memory.
    buffer_.clear();
}

}  // namespace table_file
