/*
 * Checks table_file::TableWriter, which turns rows of cells into tab-separated or CSV text and
 * passes it to a sink callback in pieces, along with the two functions that pick the CSV separator
 * and the format. The write helper joins the pieces again and keeps their sizes, so one test can
 * compare the text and another the sizes. A sink returns true to go on; after false the writer
 * calls it no more.
 */
#include "table_file/table_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using table_file::Format;
using table_file::TableWriter;

struct Written {
    std::string text;
    std::vector<std::size_t> pieces;
};

Written write(Format format, char csv_separator, const std::vector<std::vector<std::string_view>> &rows) {
    Written written;
    TableWriter writer(format, csv_separator, [&written](std::string_view piece) {
        written.text += piece;
        written.pieces.push_back(piece.size());
        return true;
    });
    for (const auto &row : rows) writer.write_row(row);
    // finish comes before the text is used, because the writer may still hold rows it has not
    // handed over.
    EXPECT_TRUE(writer.finish());
    return written;
}

struct FormatCase {
    const char *name;
    Format format;
    // Has no effect in the tab-separated format, as the cases with ';' and ',' there show.
    char csv_separator;
    std::vector<std::vector<std::string_view>> rows;
    std::string expected;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

class TableWriterFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(TableWriterFormats, WritesEveryRowInItsFormat) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(write(c.format, c.csv_separator, c.rows).text, c.expected);
}

// Known answers written by hand from RFC 4180 and from what mirtal-table prints.
INSTANTIATE_TEST_SUITE_P(
    Table, TableWriterFormats,
    testing::Values(
        FormatCase{"tab_separated_as_the_command_line_prints",
                   Format::tab_separated,
                   ';',
                   {{"Год", "Сумма"}, {"2011", "100,00"}, {"2012", "1,5E25"}},
                   "Год\tСумма\n2011\t100,00\n2012\t1,5E25\n"},
        FormatCase{"tab_separated_texts_are_never_quoted", Format::tab_separated, ',', {{"a\"b", "c,d"}},
                   "a\"b\tc,d\n"},
        FormatCase{"csv_with_semicolons_under_a_comma_locale",
                   Format::csv,
                   ';',
                   {{"Год", "Сумма"}, {"2011", "100,00"}},
                   "Год;Сумма\r\n2011;100,00\r\n"},
        FormatCase{"csv_with_commas_under_a_full_stop_locale", Format::csv, ',', {{"2011", "100.00"}},
                   "2011,100.00\r\n"},
        FormatCase{"csv_quotes_a_field_holding_the_separator", Format::csv, ',', {{"2011", "100,00"}},
                   "2011,\"100,00\"\r\n"},
        FormatCase{"csv_doubles_quotes_and_quotes_line_breaks",
                   Format::csv,
                   ';',
                   {{"say \"hi\"", "two\nlines", "cr\r"}},
                   "\"say \"\"hi\"\"\";\"two\nlines\";\"cr\r\"\r\n"},
        FormatCase{"empty_cells_stay_empty", Format::csv, ';', {{"", ""}}, ";\r\n"},
        FormatCase{"no_rows_no_text", Format::csv, ';', {}, ""}));

TEST(TableWriter, HandsOverALongTableInBoundedPieces) {
    std::vector<std::vector<std::string_view>> rows(100'000, {"2147483647", "1,54631892073193E25"});
    const Written written = write(Format::tab_separated, ';', rows);
    // Each row has 10 + 1 + 19 + 1 = 31 bytes, 3,100,000 in all. At no more than 65,600 bytes a
    // piece that takes at least 48 pieces, so the check for more than 40 cannot clash with the
    // bound on size.
    EXPECT_EQ(written.text.size(), rows.size() * 31);
    EXPECT_GT(written.pieces.size(), 40u);
    for (const std::size_t piece : written.pieces) EXPECT_LE(piece, 64u * 1024 + 64);
}

TEST(TableWriter, StopsWritingAfterTheSinkFails) {
    int calls = 0;
    TableWriter writer(Format::tab_separated, ';', [&calls](std::string_view) {
        ++calls;
        return false;
    });
    std::string long_sum(40'000, '9');
    const std::array<std::string_view, 2> long_row{"2011", long_sum};
    // Each row has 40,006 bytes, so five come to 200,030, several times the piece size. failed()
    // is already true before finish, and the one call counted includes finish.
    for (int i = 0; i < 5; ++i) writer.write_row(long_row);
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(calls, 1);
}

TEST(TableFile, SeparatorAndFormatFollowTheLocaleAndTheFileName) {
    // The semicolon keeps a decimal comma from being taken for a field boundary.
    EXPECT_EQ(table_file::csv_field_separator(","), ';');
    EXPECT_EQ(table_file::csv_field_separator("."), ',');
    EXPECT_EQ(table_file::csv_field_separator("٫"), ',');
    EXPECT_EQ(table_file::format_for_file_name("вклад.csv"), Format::csv);
    EXPECT_EQ(table_file::format_for_file_name("/tmp/вклад.CSV"), Format::csv);
    EXPECT_EQ(table_file::format_for_file_name("вклад.tsv"), Format::tab_separated);
    EXPECT_EQ(table_file::format_for_file_name("вклад.txt"), Format::tab_separated);
    // Without a dot the name has no extension; in the next one only the last extension counts.
    EXPECT_EQ(table_file::format_for_file_name("csv"), Format::tab_separated);
    EXPECT_EQ(table_file::format_for_file_name(".csv.tsv"), Format::tab_separated);
}

}  // namespace
