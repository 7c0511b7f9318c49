#include <QClipboard>
#include <QtTest>

#include <locale.h>

#include "components/component_test.h"
#include "form_fixture.h"

namespace {

// Registered under the comma locale and a full-stop one (CMakeLists.txt).
QString separator() { return QString::fromUtf8(number_text::locale_decimal_separator().text()); }

// Sums written as the table writes them under the test's locale.
// Ex: sums({"100,00", "200,00"}) -> {"100.00", "200.00"} under a full-stop locale
QStringList sums(QStringList texts) {
    for (QString &text : texts) text.replace(QLatin1Char(','), separator());
    return texts;
}

QStringList sums_column(const TStringGrid &table) {
    QStringList column;
    for (qint64 row = 1; row < table.RowCount(); ++row) column << table.CellText(1, row);
    return column;
}

void paste_into(TEdit *field, const QString &text) {
    QApplication::clipboard()->setText(text);
    field->selectAll();
    field->paste();
}

QString ucs4(char32_t c) { return QString::fromUcs4(&c, 1); }

// Format characters that are signs spanning the digits after them, shown as such.
const QList<char32_t> prepended_concatenation_marks = {0x0600, 0x0601, 0x0602, 0x0603, 0x0604, 0x0605, 0x06DD,
                                                       0x070F, 0x0890, 0x0891, 0x08E2, 0x110BD, 0x110CD};

}  // namespace

// What a person pastes into a field is taken whole, and read as the field shows it.
class PasteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void a_paste_is_taken_whole_and_read_as_the_field_shows_it_data();
    void a_paste_is_taken_whole_and_read_as_the_field_shows_it();
    void no_invisible_format_character_is_part_of_a_number();

private:
    std::unique_ptr<TForm1> form_;
};

void PasteTest::initTestCase() {
    const locale_t installed = newlocale(LC_ALL_MASK, "", locale_t{});
    QVERIFY2(installed != locale_t{}, "the test's locale is not installed (scripts/install-dependencies makes it)");
    freelocale(installed);
}

void PasteTest::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Rate 100 without inflation doubles the sum: every digit of the table is known.
    fill(*form_, {"100", "2", "100", "1", false});
}

void PasteTest::cleanup() { form_.reset(); }

void PasteTest::a_paste_is_taken_whole_and_read_as_the_field_shows_it_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("inflation_on");
    QTest::addColumn<QStringList>("sums");  // the table's sums column, comma-written
    // A megabyte of zeros before the number: longer than the toolkit's default limit of 32,767 characters.
    const QString zeros = QString(1 << 20, QLatin1Char('0'));
    QTest::newRow("a start sum after a megabyte of zeros")
        << "Edit1" << zeros + "5" << false << QStringList{"5,00", "10,00", "20,00"};
    QTest::newRow("years after a megabyte of zeros")
        << "Edit2" << zeros + "3" << false << QStringList{"100,00", "200,00", "400,00", "800,00"};
    QTest::newRow("a rate after a megabyte of zeros")
        << "Edit3" << zeros + "50" << false << QStringList{"100,00", "150,00", "225,00"};
    QTest::newRow("an inflation after a megabyte of zeros")
        << "Edit4" << zeros + "50" << true << QStringList{"100,00", "150,00", "225,00"};
    // As a web page's or a chat's copy brings them along.
    QTest::newRow("a start sum between direction marks")
        << "Edit1" << QStringLiteral("\u200F250\u200E") << false << QStringList{"250,00", "500,00", "1000,00"};
    QTest::newRow("a start sum with a zero-width space among its digits")
        << "Edit1" << QStringLiteral("1\u200B000") << false << QStringList{"1000,00", "2000,00", "4000,00"};
    QTest::newRow("a start sum after a byte-order mark")
        << "Edit1" << QStringLiteral("\uFEFF7") << false << QStringList{"7,00", "14,00", "28,00"};
    QTest::newRow("a start sum with a tag character after it")
        << "Edit1" << "12" + ucs4(0xE0031) << false << QStringList{"12,00", "24,00", "48,00"};
    QTest::newRow("years after a zero-width joiner")
        << "Edit2" << QStringLiteral("\u200D3") << false << QStringList{"100,00", "200,00", "400,00", "800,00"};
    QTest::newRow("a rate between direction isolates")
        << "Edit3" << QStringLiteral("\u206650\u2069") << false << QStringList{"100,00", "150,00", "225,00"};
    // A sign that shows is no part of a number: the start sum is unreadable, which counts as 0.
    QTest::newRow("a start sum after the Arabic number sign")
        << "Edit1" << QStringLiteral("\u0600100") << false << QStringList{"0,00", "0,00", "0,00"};
    // Under a full-stop locale a comma is the separator, as the decimal key types it.
    QTest::newRow("a start sum with a decimal comma")
        << "Edit1" << "1234,5" << false << QStringList{"1234,50", "2469,00", "4938,00"};
}

void PasteTest::a_paste_is_taken_whole_and_read_as_the_field_shows_it() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(bool, inflation_on);
    QFETCH(QStringList, sums);
    widget<TCheckBox>(*form_, "CheckBox1")->setChecked(inflation_on);
    TEdit *target = edit(*form_, field.toLatin1().constData());
    ReportReader reader;

    paste_into(target, pasted);
    QCOMPARE(target->Text().size(), pasted.size());
    QCOMPARE(target->Text(), pasted);
    QTest::mouseClick(widget<TButton>(*form_, "Button1"), Qt::LeftButton);

    QCOMPARE(reader.reports.size(), 0);
    QCOMPARE(sums_column(*grid(*form_)), ::sums(sums));
    QCOMPARE(target->Text(), pasted);
}

// Every format character of Qt's own Unicode tables, around and among the
// digits, leaves the number the field shows; the prepended concatenation marks
// show, and leave a text that is no number.
void PasteTest::no_invisible_format_character_is_part_of_a_number() {
    TEdit *sum = edit(*form_, "Edit1");
    QStringList wrong;
    int tried = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::category(c) != QChar::Other_Format) continue;
        const bool shows = prepended_concatenation_marks.contains(c);
        const QString character = ucs4(c);
        paste_into(sum, character + "3" + character + "7" + character);
        QTest::mouseClick(widget<TButton>(*form_, "Button1"), Qt::LeftButton);
        ++tried;
        const QString expected = (shows ? "0" : "37") + separator() + "00";
        if (grid(*form_)->CellText(1, 1) != expected && wrong.size() < 20)
            wrong << QStringLiteral("U+%1 -> %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(grid(*form_)->CellText(1, 1));
    }
    qInfo("%d format characters tried", tried);
    QVERIFY(tried > 150);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

COMPONENT_TEST_MAIN(PasteTest)
#include "paste_test.moc"
