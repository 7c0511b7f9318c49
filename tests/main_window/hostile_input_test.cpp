#include <QClipboard>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "components/component_test.h"
#include "components/chart/tlineseries.h"
#include "form_fixture.h"
#include "projection/projection.h"

namespace {

// Every message a run can end with. A quoted text shows at most 40 UTF-8
// bytes of what was typed, then "...".
const QList<QRegularExpression> documented_reports = [] {
    QList<QRegularExpression> reports;
    for (const char *pattern : {
             R"(Floating point overflow\.)",
             R"(Fixed row count must be less than row count\.)",
             R"('(?<quote>.*)' is not a valid integer value\.)",
             R"('(?<quote>.*)' is too many years: the last year must not pass 2147483647\.)",
             R"('(?<quote>.*)' is not a valid floating point value\.)",
         })
        reports << QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)),
                                      QRegularExpression::DotMatchesEverythingOption);
    return reports;
}();

bool documented(const QString &report) {
    for (const QRegularExpression &pattern : documented_reports) {
        const QRegularExpressionMatch match = pattern.match(report);
        if (!match.hasMatch()) continue;
        QByteArray quote = match.captured(QStringLiteral("quote")).toUtf8();
        if (quote.endsWith("...")) quote.chop(3);
        return quote.size() <= 40;
    }
    return false;
}

QStringList sums_column(const TStringGrid &table) {
    QStringList sums;
    for (qint64 row = 1; row < table.RowCount(); ++row) sums << table.CellText(1, row);
    return sums;
}

// The sums of 100 doubled every year (rate 100 without inflation), exact by hand.
QStringList doubling_from_100(int years) {
    QStringList sums;
    for (qint64 sum = 100; sums.size() <= years; sum *= 2) sums << QString::number(sum) + QStringLiteral(",00");
    return sums;
}

TEdit *field_named(const TForm1 &form, const QString &name) { return edit(form, name.toLatin1().constData()); }

QStringList field_texts(const TForm1 &form) {
    QStringList texts;
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"}) texts << edit(form, name)->Text();
    return texts;
}

// Rate 100 without inflation doubles the sum: every digit of the table is known.
const RunFields doubling{"100", "2", "100", "1", false};

enum class Paste { set_text, clipboard };

struct RatePair {
    int rate;
    int inflation;
    bool inflation_on;
};

// Every rate against every inflation, both switch states: 20000 runs, under a
// minute in the optimised build. Without optimisation (as under the
// sanitizers) they take many times longer: there the diagonal, every tenth
// rate's neighbours (the longest runs, a million years each) and a fixed-seed
// sample of one pair in a hundred stand for them.
QList<RatePair> rate_pairs() {
    QList<RatePair> pairs;
    [[maybe_unused]] QRandomGenerator sample(2011);
    for (const bool on : {true, false}) {
        for (int rate = 1; rate <= 100; ++rate) {
            for (int inflation = 1; inflation <= 100; ++inflation) {
#ifndef __OPTIMIZE__
                const bool longest = std::abs(rate - inflation) == 1 && rate % 10 == 0;
                if (rate != inflation && !longest && sample.bounded(100) != 0) continue;
#endif
                pairs.append({rate, inflation, on});
            }
        }
    }
    return pairs;
}

}  // namespace

Q_DECLARE_METATYPE(Paste)

// Whatever is typed or pasted, the window neither crashes nor hangs, shows
// only what the run computed, and stays usable after any error report.
class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void a_pasted_megabyte_ends_in_a_table_or_a_report_quoting_at_most_40_bytes_data();
    void a_pasted_megabyte_ends_in_a_table_or_a_report_quoting_at_most_40_bytes();
    void every_character_code_typed_changes_a_field_only_as_its_allowed_keys_do_data();
    void every_character_code_typed_changes_a_field_only_as_its_allowed_keys_do();
    void a_pasted_number_text_ends_in_its_table_or_a_documented_report_and_loses_nothing_data();
    void a_pasted_number_text_ends_in_its_table_or_a_documented_report_and_loses_nothing();
    void every_rate_and_inflation_at_the_largest_year_count_ends_as_its_run_says();

private:
    void addPasteColumns();
    void checkPasteAndRun(Paste paste);
    void checkANormalRunStillWorks();

    TForm1 *form_ = nullptr;
};

void HostileInputTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    auto *application = qobject_cast<TApplication *>(QCoreApplication::instance());
    application->setTitle(QStringLiteral("Мирталь"));
    // One window for every case, as the program makes it: what one case leaves
    // behind is what the next one meets.
    form_ = application->CreateForm<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// Columns shared by the pasted-text tables: the fields start as `doubling`,
// with the switch as given, and `pasted` goes into `field`; the field then
// shows `shown` (null: a non-empty start of what was pasted, as much as it holds), and the
// run ends in `report` or, when that is empty, in a table of `sums`.
void HostileInputTest::addPasteColumns() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("inflation_on");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("sums");
}

void HostileInputTest::checkPasteAndRun(Paste paste) {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(bool, inflation_on);
    QFETCH(QString, shown);
    QFETCH(QString, report);
    QFETCH(QStringList, sums);

    RunFields fields = doubling;
    fields.inflation_on = inflation_on;
    fill(*form_, fields);
    TEdit *target = field_named(*form_, field);
    if (paste == Paste::set_text) {
        target->setText(pasted);
    } else {
        QApplication::clipboard()->setText(pasted);
        target->selectAll();
        target->paste();
    }
    if (shown.isNull()) {
        QVERIFY(!target->Text().isEmpty());
        QVERIFY(pasted.startsWith(target->Text()));
    } else {
        QCOMPARE(target->Text(), shown);
    }
    const QStringList texts_before = field_texts(*form_);
    ReportReader reader;

    QTest::mouseClick(widget<TButton>(*form_, "Button1"), Qt::LeftButton);

    if (report.isEmpty()) {
        QCOMPARE(reader.reports.size(), 0);
        QCOMPARE(sums_column(*grid(*form_)), sums);
    } else {
        QCOMPARE(reader.reports.size(), 1);
        QCOMPARE(reader.reports.first().caption, "Мирталь");
        QCOMPARE(reader.reports.first().text, report);
        QVERIFY2(documented(report), qPrintable(report));
    }
    QCOMPARE(field_texts(*form_), texts_before);
    checkANormalRunStillWorks();
}

// The known run of the calculation tests: table and chart both right.
void HostileInputTest::checkANormalRunStillWorks() {
    ReportReader reader;
    run(*form_, {"100", "3", "10", "5", true});
    QCOMPARE(reader.reports.size(), 0);
    QCOMPARE(grid(*form_)->FixedRows(), 1);
    QCOMPARE(sums_column(*grid(*form_)), (QStringList{"100,00", "105,00", "110,25", "115,76"}));
    QVERIFY(std::ranges::equal(form_->Series1->Points(), std::vector<plot::Point>{{2012, 105}, {2013, 110.25}, {2014, 115.7625}}));
}

void HostileInputTest::a_pasted_megabyte_ends_in_a_table_or_a_report_quoting_at_most_40_bytes_data() {
    QTest::addColumn<Paste>("paste");
    addPasteColumns();

    constexpr qsizetype megabyte = 1 << 20;
    // Characters of 1, 2, 3 and 4 UTF-8 bytes: the quote is cut at 40 bytes, never inside a character.
    struct Filler {
        const char *name;
        QString character;
        int quoted;  // whole characters in 40 bytes
    };
    const QList<Filler> fillers = {
        {"digits", QStringLiteral("1"), 40},
        {"spaces", QStringLiteral(" "), 0},
        {"Cyrillic", QStringLiteral("ж"), 20},
        {"euro signs", QStringLiteral("€"), 13},
        {"non-BMP", QString::fromUcs4(U"\U0001F4B0", 1), 10},
    };
    const QStringList zeros = {"0,00", "0,00", "0,00"};
    for (const auto &[paste, how] : {std::pair{Paste::set_text, "setText"}, {Paste::clipboard, "paste()"}}) {
        for (const Filler &filler : fillers) {
            const QString text = filler.character.repeated(megabyte / filler.character.toUtf8().size());
            const auto row = [&, paste = paste, how = how](const char *field) -> QTestData & {
                return QTest::addRow("%s %s by %s", field, filler.name, how) << paste << field << text;
            };
            const QString quote = QStringLiteral("'") + filler.character.repeated(filler.quoted) + "...'";
            // A sum that is not a number counts as 0; a megabyte of digits is beyond any sum.
            if (filler.character == "1")
                row("Edit1") << false << QString() << "Floating point overflow." << QStringList{};
            else
                row("Edit1") << false << QString() << "" << zeros;
            // Years of spaces alone count as 0.
            if (filler.character == " ")
                row("Edit2") << false << QString() << "" << QStringList{"100,00"};
            else
                row("Edit2") << false << QString() << quote + " is not a valid integer value." << QStringList{};
            // A percent field is back to its fallback at once: 12 % and 8 %.
            row("Edit3") << false << "12"
                         << "" << QStringList{"100,00", "112,00", "125,44"};
            row("Edit4") << true << "8"
                         << "" << QStringList{"100,00", "192,00", "368,64"};
        }
    }
}

void HostileInputTest::a_pasted_megabyte_ends_in_a_table_or_a_report_quoting_at_most_40_bytes() {
    QFETCH(Paste, paste);
    checkPasteAndRun(paste);
}

void HostileInputTest::every_character_code_typed_changes_a_field_only_as_its_allowed_keys_do_data() {
    QTest::addColumn<QString>("field");
    // What the field shows after Backspace and after a comma, each typed after "1".
    QTest::addColumn<QString>("after_backspace");
    QTest::addColumn<QString>("after_comma");

    // The percent fields turn an empty or decimal text into their fallbacks.
    QTest::newRow("Edit1") << "Edit1"
                           << ""
                           << "1,";
    QTest::newRow("Edit2") << "Edit2"
                           << ""
                           << "1";
    QTest::newRow("Edit3") << "Edit3"
                           << "12"
                           << "12";
    QTest::newRow("Edit4") << "Edit4"
                           << "8"
                           << "8";
}

void HostileInputTest::every_character_code_typed_changes_a_field_only_as_its_allowed_keys_do() {
    QFETCH(QString, field);
    QFETCH(QString, after_backspace);
    QFETCH(QString, after_comma);

    TEdit *target = field_named(*form_, field);
    const QString start = QStringLiteral("1");
    target->setText(start);
    target->setFocus();
    QStringList wrong;
    int typed = 0;

    const auto type = [&](char32_t code) {
        // The key a keyboard reports with the character: Backspace, Enter and
        // Escape by name, any other by its upper case, as Qt numbers keys.
        int key = code == 8 ? Qt::Key_Backspace : code == 13 ? Qt::Key_Return : code == 27 ? Qt::Key_Escape : 0;
        if (key == 0) key = code <= 0xFFFF ? int(QChar::toUpper(code)) : Qt::Key_unknown;
        const QString text = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
        ++typed;

        QString expected = start;
        if (code >= U'0' && code <= U'9')
            expected += text;
        else if (code == 8)
            expected = after_backspace;
        else if (code == U',')
            expected = after_comma;
        if (target->Text() != expected && wrong.size() < 20)
            wrong << QStringLiteral("U+%1 -> '%2'").arg(uint(code), 4, 16, QLatin1Char('0')).arg(target->Text());
        if (target->Text() != start) target->setText(start);
    };

    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        if (code < 0xD800 || code > 0xDFFF) type(code);
    }
    // Surrogate pairs, among them the mathematical and tag digits that look like digits.
    for (const char32_t code :
         {U'\U0001D7CE', U'\U0001D7D7', U'\U0001F4B0', U'\U00020000', U'\U000E0031', U'\U0010FFFF'})
        type(code);

    qInfo("%d character codes typed into %s", typed, qPrintable(field));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void HostileInputTest::a_pasted_number_text_ends_in_its_table_or_a_documented_report_and_loses_nothing_data() {
    addPasteColumns();
    const QStringList none;
    const QStringList zeros = {"0,00", "0,00", "0,00"};
    const auto row = [](const char *field, const QString &pasted) -> QTestData & {
        const QString name = QString(pasted).replace(QChar(0), QStringLiteral("\\0"));
        return QTest::addRow("%s '%s'", field, qPrintable(name)) << field << pasted;
    };
    // The start sum and the years keep what was pasted, as it was.
    const auto kept = [&row](const char *field, const QString &pasted) -> QTestData & {
        return row(field, pasted) << false << pasted;
    };

    // The start sum: an unreadable text counts as 0; one beyond the extended range stops the run.
    kept("Edit1", "-100") << "" << QStringList{"-100,00", "-200,00", "-400,00"};
    kept("Edit1", " 100 ") << "" << doubling_from_100(2);
    kept("Edit1", "1E3") << "" << QStringList{"1000,00", "2000,00", "4000,00"};
    kept("Edit1", "1,5,5") << "" << zeros;
    kept("Edit1", "1E4999") << "Floating point overflow." << none;
    kept("Edit1", "1E5000") << "" << zeros;
    kept("Edit1", "+,5") << "" << QStringList{"0,50", "1,00", "2,00"};
    kept("Edit1", "1.5") << "" << zeros;
    kept("Edit1", "-") << "" << zeros;
    kept("Edit1", QStringLiteral("1\u00002")) << "" << zeros;

    // The years: a whole number or spaces; a negative count leaves the grid too few rows for its header.
    const QString refused = QStringLiteral("Fixed row count must be less than row count.");
    kept("Edit2", "-5") << refused << none;
    kept("Edit2", "-1") << refused << none;
    kept("Edit2", "-2147483648") << refused << none;
    kept("Edit2", " 12") << "" << doubling_from_100(12);
    kept("Edit2", "+3") << "" << doubling_from_100(3);
    kept("Edit2", "-0") << "" << doubling_from_100(0);
    kept("Edit2", "   ") << "" << doubling_from_100(0);
    kept("Edit2", "") << "" << doubling_from_100(0);
    kept("Edit2", "12 ") << "'12 ' is not a valid integer value." << none;
    kept("Edit2", "0x10") << "'0x10' is not a valid integer value." << none;
    kept("Edit2", "1E3") << "'1E3' is not a valid integer value." << none;
    kept("Edit2", "99999999999") << "'99999999999' is not a valid integer value." << none;
    kept("Edit2", "2147483648") << "'2147483648' is not a valid integer value." << none;
    kept("Edit2", "2147481637") << "'2147481637' is too many years: the last year must not pass 2147483647." << none;
    kept("Edit2", "2147483647") << "'2147483647' is too many years: the last year must not pass 2147483647." << none;
    kept("Edit2", QStringLiteral("٣")) << QStringLiteral("'٣' is not a valid integer value.") << none;
    // A NUL pasted from the clipboard is quoted like any other character.
    kept("Edit2", QStringLiteral("1\u00002")) << QStringLiteral("'1\u00002' is not a valid integer value.") << none;

    // The percent fields: corrected at once to a whole number from 1 to 100,
    // which the run then uses (rate alone, or inflation against a rate of 100).
    const QList<std::pair<const char *, const char *>> rates = {
        {"-5", "1"},          {"0", "1"},    {"-0", "1"},   {"101", "99"},  {"2147483647", "99"},
        {"2147483648", "12"}, {"12 ", "12"}, {"1E2", "12"}, {"1,5", "12"},  {"0x10", "12"},
        {"", "12"},           {"+5", "+5"},  {" 5", " 5"},  {"100", "100"},
    };
    const QHash<QString, QStringList> rate_sums = {
        {"1", {"100,00", "101,00", "102,01"}},   {"99", {"100,00", "199,00", "396,01"}},
        {"12", {"100,00", "112,00", "125,44"}},  {"5", {"100,00", "105,00", "110,25"}},
        {"100", {"100,00", "200,00", "400,00"}},
    };
    for (const auto &[pasted, shown] : rates)
        row("Edit3", pasted) << false << shown << "" << rate_sums[QString(shown).trimmed().remove('+')];
    const QList<std::pair<const char *, const char *>> inflations = {
        {"-5", "1"},  {"101", "99"}, {"2147483648", "8"}, {"1E2", "8"},
        {"8,5", "8"}, {"", "8"},     {"+5", "+5"},        {"100", "100"},
    };
    const QHash<QString, QStringList> inflation_sums = {
        {"1", {"100,00", "199,00", "396,01"}},   {"99", {"100,00", "101,00", "102,01"}},
        {"8", {"100,00", "192,00", "368,64"}},   {"5", {"100,00", "195,00", "380,25"}},
        {"100", {"100,00", "100,00", "100,00"}},
    };
    for (const auto &[pasted, shown] : inflations)
        row("Edit4", pasted) << true << shown << "" << inflation_sums[QString(shown).remove('+')];
}

void HostileInputTest::a_pasted_number_text_ends_in_its_table_or_a_documented_report_and_loses_nothing() {
    checkPasteAndRun(Paste::set_text);
}

void HostileInputTest::every_rate_and_inflation_at_the_largest_year_count_ends_as_its_run_says() {
    constexpr qint64 last_row = qint64{projection::largest_year_count} + 1;
    const std::string years = std::to_string(projection::largest_year_count);
    const TStringGrid *table = grid(*form_);
    ReportReader reader;
    QStringList wrong;
    const QList<RatePair> pairs = rate_pairs();

    for (const auto &[rate, inflation, on] : pairs) {
        const std::string r = std::to_string(rate), f = std::to_string(inflation);
        const qsizetype reports_before = reader.reports.size();
        run(*form_, {"10000", QString::fromStdString(years), QString::fromStdString(r), QString::fromStdString(f), on});

        const QString name = QStringLiteral("%1 % against %2 %%3").arg(rate).arg(inflation).arg(on ? "" : " off");
        const auto expect = [&](bool holds, const char *what) {
            if (!holds && wrong.size() < 20) wrong << name + ": " + what;
        };
        // A sum that grows every year overflows long before the last
        // year; one that shrinks or stays reaches it.
        const bool grows = !on || rate > inflation;
        expect(reader.reports.size() == reports_before + (grows ? 1 : 0), "reports");
        if (grows && reader.reports.size() > reports_before)
            expect(reader.reports.last().text == "Floating point overflow.", "report text");
        expect(table->RowCount() == last_row + 1, "row count");

        const auto p = projection::Projection::compute({"10000", years, r, f, on}, number_text::DecimalSeparator(','));
        const qint64 written = p.written_rows();
        expect(written > 1 && (written == last_row + 1) != grows, "rows the run wrote");
        expect(table->CellText(0, written - 1) == QString::fromStdString(p.year_text(written - 1)) &&
                   table->CellText(1, written - 1) == QString::fromUtf8(p.sum_text(written - 1).view()),
               "texts of the last row written");
        if (grows) {
            expect(table->CellText(0, written).isEmpty() && table->CellText(1, last_row).isEmpty(),
                   "rows after the overflow");
        } else {
            expect(table->CellText(0, last_row) == "2147483647" &&
                       table->CellText(1, last_row) == (rate == inflation ? "10000,00" : "0,00"),
                   "texts of the last row");
        }
        const qsizetype points = form_->Series1->Count();
        expect(points == p.point_count(), "point count");
        if (points > 0) {
            const projection::ChartPoint end = p.point(points - 1);
            expect(form_->Series1->Points().back() == plot::Point{end.x, end.y}, "last point");
        }
    }
    std::cout << pairs.size() << " runs of " << years << " years\n";
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    checkANormalRunStillWorks();
}

COMPONENT_TEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
