#include <QKeyEvent>
#include <QtTest>

#include <locale.h>

#include <memory>

#include "components/component_test.h"
#include "form_fixture.h"

namespace {

// Registered under a comma locale and under two full-stop ones (CMakeLists.txt):
// whichever it is, the key a person presses for a decimal point must give a
// number the run reads, never a silent 0 or ten times the sum.
QString separator() { return QString::fromUtf8(number_text::locale_decimal_separator().text()); }
bool comma() { return separator() == QLatin1String(","); }

void type(QWidget *field, const QString &keys) {
    for (const QChar key : keys) {
        const int code = key.isDigit()               ? Qt::Key_0 + key.digitValue()
                         : key == QLatin1Char(',') ? Qt::Key_Comma
                                                   : Qt::Key_Period;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
    }
}

QString base_sum(const TForm1 &form) { return grid(form)->CellText(1, 1); }

}  // namespace

class DecimalKeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void the_start_sum_takes_the_decimal_key_as_the_locales_separator_data();
    void the_start_sum_takes_the_decimal_key_as_the_locales_separator();
    void the_decimal_key_in_a_percent_field_restores_its_fallback_data();
    void the_decimal_key_in_a_percent_field_restores_its_fallback();
    void a_locale_change_while_running_switches_the_key_with_the_separator();
    void a_locale_that_is_not_installed_falls_back_to_the_full_stop();

private:
    void typeSum(const QString &keys);

    std::unique_ptr<TForm1> form_;
};

void DecimalKeyTest::initTestCase() {
    // A locale that is not installed reads as the full stop and would pass unseen.
    const locale_t installed = newlocale(LC_ALL_MASK, "", locale_t{});
    QVERIFY2(installed != locale_t{}, "the test's locale is not installed (scripts/install-dependencies makes it)");
    freelocale(installed);
}

void DecimalKeyTest::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void DecimalKeyTest::cleanup() { form_.reset(); }

void DecimalKeyTest::typeSum(const QString &keys) {
    TEdit *sum = edit(*form_, "Edit1");
    sum->clear();
    sum->setFocus();
    type(sum, keys);
}

void DecimalKeyTest::the_start_sum_takes_the_decimal_key_as_the_locales_separator_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("base_row");
    const QString s = separator();
    QTest::newRow("comma") << "100,5" << "100" + s + "5" << "100" + s + "50";
    // Under a comma locale the full stop stays out, as it always has.
    if (comma())
        QTest::newRow("full stop, discarded") << "100.5"
                                              << "1005"
                                              << "1005,00";
    else
        QTest::newRow("full stop") << "100.5" << "100" + s + "5" << "100" + s + "50";
    QTest::newRow("a second separator is typed and makes the sum unreadable, which counts as 0")
        << "1,5,5" << "1" + s + "5" + s + "5" << "0" + s + "00";
}

void DecimalKeyTest::the_start_sum_takes_the_decimal_key_as_the_locales_separator() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, base_row);
    typeSum(keys);
    QCOMPARE(edit(*form_, "Edit1")->Text(), shown);
    QTest::mouseClick(widget<TButton>(*form_, "Button1"), Qt::LeftButton);
    QCOMPARE(base_sum(*form_), base_row);
}

void DecimalKeyTest::the_decimal_key_in_a_percent_field_restores_its_fallback_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    for (const char *key : {",", "."}) {
        // Where the full stop is not the separator it is discarded like any other character.
        const bool typed = QLatin1String(key) == QLatin1String(",") || !comma();
        QTest::addRow("Edit3 %s", key) << "Edit3" << key << (typed ? "12" : "13");
        QTest::addRow("Edit4 %s", key) << "Edit4" << key << (typed ? "8" : "13");
    }
}

void DecimalKeyTest::the_decimal_key_in_a_percent_field_restores_its_fallback() {
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    TEdit *target = edit(*form_, field.toLatin1().constData());
    target->setText("13");
    target->setFocus();
    target->end(false);
    type(target, key);
    QCOMPARE(target->Text(), shown);
}

void DecimalKeyTest::a_locale_change_while_running_switches_the_key_with_the_separator() {
    const QByteArray before = qgetenv("LC_ALL");
    const bool was_comma = comma();
    qputenv("LC_ALL", was_comma ? "C.UTF-8" : "ru_RU.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form_.get(), &change);
    QCOMPARE(comma(), !was_comma);
    // The table on screen keeps its run's numbers, and so a saved table's
    // fields keep clear of its separator, until the next run.
    QCOMPARE(grid(*form_)->csvSeparator(), was_comma ? ';' : ',');

    typeSum(QStringLiteral("100,5"));
    QTest::mouseClick(widget<TButton>(*form_, "Button1"), Qt::LeftButton);
    qputenv("LC_ALL", before);
    QCOMPARE(edit(*form_, "Edit1")->Text(), was_comma ? "100.5" : "100,5");
    QCOMPARE(base_sum(*form_), was_comma ? "100.50" : "100,50");
    QCOMPARE(grid(*form_)->csvSeparator(), was_comma ? ',' : ';');
}

void DecimalKeyTest::a_locale_that_is_not_installed_falls_back_to_the_full_stop() {
    // A comma locale's name, which no system has installed.
    const char *missing = "ru_ZZ.UTF-8";
    const locale_t found = newlocale(LC_ALL_MASK, missing, locale_t{});
    if (found != locale_t{}) freelocale(found);
    QVERIFY2(found == locale_t{}, missing);
    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", missing);
    form_ = std::make_unique<TForm1>();
    qputenv("LC_ALL", before);

    QCOMPARE(base_sum(*form_), "10000.00");
    QCOMPARE(grid(*form_)->csvSeparator(), ',');
    typeSum(QStringLiteral("100,5"));
    QCOMPARE(edit(*form_, "Edit1")->Text(), "100.5");
}

COMPONENT_TEST_MAIN(DecimalKeyTest)
#include "decimal_key_test.moc"
