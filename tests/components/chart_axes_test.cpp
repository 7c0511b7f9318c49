// The chart's axes over every range a run can produce: ticks at round steps,
// labels in the table's conventions, never "inf" or "nan", never a range that
// collapses or overflows.

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "component_test.h"
#include "components/axis_ticks.h"
#include "components/tchart.h"
#include "components/tlineseries.h"

using components::TickValue;

namespace {

// The ends of the positive doubles, about 4.9e-324 and 1.8e308. Halving the first gives 0 and
// doubling the second gives infinity, which is why the rows below lean on them.
constexpr double least_denormal = std::numeric_limits<double>::denorm_min();
constexpr double largest = std::numeric_limits<double>::max();

// A label read back as a number, by the C library rather than our writer:
// the separator becomes '.', "E" stays.
std::optional<long double> read_label(QString label, const QString &separator) {
    // Without this test a '.' in a comma label would slip through, as the replacement below
    // produces the same character. Ex: "2,5" with "," reads as 2.5; "2.5" with "," is refused.
    if (label.contains(QLatin1Char('.')) && separator != QLatin1String(".")) return std::nullopt;
    label.replace(separator, QStringLiteral("."));
    const std::string text = label.toStdString();
    char *end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    // strtold stops at the first character it cannot use, so anything left over refuses the label.
    // Empty text needs its own test, because there end already points at the terminator and the
    // value would pass as 0. strtold also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whether step is 1, 2 or 5 times a power of ten, to a rounding.
bool is_round_step(long double step) {
    // The 1e-9 keeps a logarithm that came out as 2.9999999999999 from dropping to the decade
    // below. Ex: 0.5 has the logarithm -0.301, so the power is 0.1 and the mantissa 5. A zero or
    // negative step ends in a NaN mantissa, which matches none of the round numbers.
    const long double power = std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
    const long double mantissa = step / power;
    for (long double round : {1.0L, 2.0L, 5.0L, 10.0L})
        if (std::fabs(mantissa - round) < 1e-9L) return true;
    return false;
}

// Ticks and labels that a person can read off an axis over [low, high].
// Labels stay short, unless the range is so narrow that only many digits tell
// two ticks apart (a view of a few neighbouring doubles). The step is checked
// here unless the caller checks it (a logarithmic axis' powers of ten step by
// a round number of decades).
QString check_axis(const QStringList &labels, std::vector<long double> values, long double low, long double high,
                   const QString &separator, bool step_checked_apart = false) {
    // Ex: 10000 to 10000 + 4e-12 is narrower than 1e-5, so labels may take 24 characters; 2012 to
    // 2013 is wider than 2.013e-6, so they get 12.
    const bool narrow = high - low < std::max(std::fabs(low), std::fabs(high)) * 1e-9L;
    const qsizetype longest = narrow ? 24 : 12;
    if (labels.isEmpty()) return QStringLiteral("no tick");
    // Has to precede the loop, which indexes values by the label's position.
    if (labels.size() != static_cast<qsizetype>(values.size())) return QStringLiteral("labels and ticks differ");
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const std::optional<long double> read = read_label(labels[i], separator);
        if (!read) return QStringLiteral("unreadable label '%1'").arg(labels[i]);
        if (labels[i].size() > longest) return QStringLiteral("label '%1' too long").arg(labels[i]);
        const long double value = values[static_cast<std::size_t>(i)];
        // The tolerance is relative, so a tick at 0 allows none: its label has to read as exactly
        // 0.
        if (std::fabs(*read - value) > std::fabs(value) * 1e-15L)
            return QStringLiteral("label '%1' for %2").arg(labels[i]).arg(static_cast<double>(value), 0, 'g', 17);
        if (value < low || value > high) return QStringLiteral("tick '%1' outside the range").arg(labels[i]);
        // Written as a negation so that equal neighbours fail as well as falling ones.
        if (i > 0 && !(value > values[static_cast<std::size_t>(i - 1)]))
            return QStringLiteral("tick '%1' does not increase").arg(labels[i]);
    }
    // A single tick has no step to judge.
    if (!step_checked_apart && values.size() >= 2 && !is_round_step(values[1] - values[0]))
        return QStringLiteral("step from '%1' to '%2' is not round").arg(labels[0], labels[1]);
    // An empty string means no fault; the callers test it with isEmpty and print anything else.
    return {};
}

// A range a rounding wider at each end, for values that went through pow and log10.
TChart::Range widened(TChart::Range range) {
    // Each end moves outwards whatever its sign, because the magnitude is what gets scaled; an end
    // at 0 stays put. Ex: -1e4 as the low end moves down by 1e-11.
    return {range.low - std::fabs(range.low) * 1e-15L, range.high + std::fabs(range.high) * 1e-15L};
}

}  // namespace

// The first two tests call the tick and label functions directly, so a fault there shows without a
// chart. The third feeds points to a TChart and reads back its ranges, labels and plotted points.
// Each function ending in _data supplies the rows of its namesake.
class ChartAxesTest : public QObject {
    Q_OBJECT

private slots:
    void ticks_are_round_increasing_and_readable_over_any_range_data();
    void ticks_are_round_increasing_and_readable_over_any_range();
    void labels_are_written_as_the_table_writes_numbers_data();
    void labels_are_written_as_the_table_writes_numbers();
    void the_charts_axes_read_right_for_every_run_data();
    void the_charts_axes_read_right_for_every_run();
};

void ChartAxesTest::ticks_are_round_increasing_and_readable_over_any_range_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("least_exponent");
    QTest::addColumn<bool>("logarithmic");
    // Far below the exponent -324 that the least denormal needs, so it holds back none of these
    // ranges. The rows of years pass 0 instead, which also makes the test ask for whole-number
    // labels.
    const int any = -4951;
    QTest::newRow("the least denormals") << least_denormal << 20 * least_denormal << any << false;
    // No double lies between these ends, so a step computed as a double has nowhere to go but 0 or
    // the full width.
    QTest::newRow("0 to the least denormal") << 0.0 << least_denormal << any << false;
    // The width, about 3.6e308, is itself too large for a double, so high - low taken in doubles
    // would be infinite.
    QTest::newRow("the whole double range") << -largest << largest << any << false;
    QTest::newRow("a run that overflows at its end") << 1.13e4 << largest << any << false;
    QTest::newRow("negative sums") << -1.5e25 << -1e4 << any << false;
    // The ends are about 1.5e284 apart and differ only near the 16th digit, so the ticks need more
    // digits than a double can tell apart.
    QTest::newRow("two neighbouring doubles") << 1e300 << std::nextafter(1e300, 2e300) << any << false;
    // Doubles near 10000 are about 1.8e-12 apart, so the high end lands two of them above the low
    // one.
    QTest::newRow("a few ulps of a plain sum") << 10000.0 << 10000.0 + 4e-12 << any << false;
    QTest::newRow("tenths") << 0.1 << 0.7 << any << false;
    QTest::newRow("the longest run's years") << 2012.0 << 2147483647.0 << 0 << false;
    QTest::newRow("two years") << 2012.0 << 2013.0 << 0 << false;
    // Logarithmic rows give the ends as exponents of ten, here about -323.3 and 308.3, which makes
    // some 631 decades to thin out.
    QTest::newRow("log: the least denormal to the largest double")
        << std::log10(least_denormal) << std::log10(largest) << any << true;
    QTest::newRow("log: the default run") << std::log10(10500.0) << std::log10(1.5e25) << any << true;
    // From 7.08 to 7.26 there is no whole exponent, so powers of ten alone would leave the axis
    // without a tick.
    QTest::newRow("log: within a decade") << std::log10(1.2e7) << std::log10(1.8e7) << any << true;
}

void ChartAxesTest::ticks_are_round_increasing_and_readable_over_any_range() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, least_exponent);
    QFETCH(bool, logarithmic);
    for (const int wanted : {2, 4, 9}) {
        const std::vector<TickValue> ticks = logarithmic ? components::logarithmic_ticks(low, high, wanted)
                                                         : components::round_ticks(low, high, wanted, least_exponent);
        // The number wanted is a guide rather than a promise: 2, 4 and 9 allow up to 5, 8 and 15
        // ticks.
        QVERIFY(static_cast<double>(ticks.size()) <= 1.5 * wanted + 2);
        QVERIFY(!ticks.empty());
        std::vector<long double> values;
        for (const TickValue tick : ticks) values.push_back(tick.value());
        QStringList labels;
        for (const std::string &label : components::tick_labels(ticks, ",", least_exponent == 0))
            labels.append(QString::fromStdString(label));
        // The ticks hold plain values while the ends of a logarithmic row are exponents, so the
        // ends are raised back before the two are compared.
        const long double value_low = logarithmic ? std::pow(10.0L, low) : low;
        const long double value_high = logarithmic ? std::pow(10.0L, high) : high;
        // Powers of ten on a log axis step by a round number of decades.
        std::vector<long double> steps_of = values;
        // Past two decades the ticks are judged by their exponents: 1E4, 1E6, 1E8 become 4, 6, 8
        // with the round step 2, where the plain difference 990000 would fail. Rounding removes
        // what log10 adds to a whole exponent.
        if (logarithmic && high - low > 2)
            for (long double &value : steps_of) value = std::round(std::log10(value));
        const TChart::Range range = widened({value_low, value_high});
        // The step is checked on the ticks' own digits: their values are rounded.
        const QString fault = check_axis(labels, values, range.low, range.high, ",", true);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 ticks wanted: %2").arg(wanted).arg(fault)));
        if (logarithmic && high - low > 2) {
            if (steps_of.size() >= 2) QVERIFY(is_round_step(steps_of[1] - steps_of[0]));
        } else if (ticks.size() >= 2) {
            // Digits can be subtracted only under a common exponent. Ex: 20 and 25, both with
            // exponent 3, step by 5 thousands.
            QCOMPARE(ticks[1].exponent, ticks[0].exponent);
            QVERIFY(is_round_step(static_cast<long double>(ticks[1].digits - ticks[0].digits)));
        }
        // The labels were written with ',' as the separator, so a comma in a year would mean a
        // fraction.
        if (least_exponent == 0)
            for (const QString &label : labels) QVERIFY2(!label.contains(QLatin1Char(',')), qPrintable(label));
    }
}

void ChartAxesTest::labels_are_written_as_the_table_writes_numbers_data() {
    QTest::addColumn<QList<qint64>>("digits");
    QTest::addColumn<QList<int>>("exponents");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("labels");
    // A tick is its digits times ten to its exponent, so 25 with -1 is 2,5. The exponents may
    // differ within one axis.
    QTest::newRow("plain, shortest decimals")
        << QList<qint64>{0, 25, 5} << QList<int>{0, -1, 0} << false << QStringList{"0", "2,5", "5"};
    // 10 with exponent 24 becomes 1E25: the zero moves into the exponent, while the tick at 0
    // stays a plain "0".
    QTest::newRow("the table's exponent form") << QList<qint64>{0, 5, 10, 15} << QList<int>{0, 24, 24, 24} << false
                                               << QStringList{"0", "5E24", "1E25", "1,5E25"};
    QTest::newRow("from 10^6 on, all in exponent form")
        << QList<qint64>{5, 10} << QList<int>{5, 5} << false << QStringList{"5E5", "1E6"};
    QTest::newRow("small, down to 10^-3 plainly")
        << QList<qint64>{1, 2} << QList<int>{-3, -3} << false << QStringList{"0,001", "0,002"};
    // 10^-3 is "0,001" in the row above and "1E-3" here: the 5E-4 beside it puts the whole axis
    // into exponent form.
    QTest::newRow("below 10^-3, in exponent form") << QList<qint64>{5, 1} << QList<int>{-4, -3} << false
                                                   << QStringList{"5E-4", "1E-3"};
    // 10^-324 rounds to 0 as a double, so a label worked out from digits times a double power
    // would lose these ticks.
    QTest::newRow("below 10^-3") << QList<qint64>{-5, 5} << QList<int>{-324, -324} << false
                                 << QStringList{"-5E-324", "5E-324"};
    QTest::newRow("the largest double's decade")
        << QList<qint64>{-17, 17} << QList<int>{307, 307} << false << QStringList{"-1,7E308", "1,7E308"};
    // 2147483647 is well past 10^6 and still written out, because whole labels do not take the
    // exponent form.
    QTest::newRow("years") << QList<qint64>{2012, 2147483647} << QList<int>{0, 0} << true
                           << QStringList{"2012", "2147483647"};
    QTest::newRow("years in hundreds") << QList<qint64>{20, 21} << QList<int>{2, 2} << true
                                       << QStringList{"2000", "2100"};
}

void ChartAxesTest::labels_are_written_as_the_table_writes_numbers() {
    QFETCH(QList<qint64>, digits);
    QFETCH(QList<int>, exponents);
    QFETCH(bool, whole);
    QFETCH(QStringList, labels);
    std::vector<TickValue> ticks;
    // The two lists run in parallel, one pair for each tick, so a row has to give them the same
    // length.
    for (qsizetype i = 0; i < digits.size(); ++i) ticks.push_back({digits[i], exponents[i]});
    QStringList written;
    for (const std::string &label : components::tick_labels(ticks, ",", whole))
        written.append(QString::fromStdString(label));
    QCOMPARE(written, labels);
}

void ChartAxesTest::the_charts_axes_read_right_for_every_run_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("separator");
    const QList<QPointF> overflowing{{2012, 1.13e4}, {3000, 1e200}, {7742, largest}};
    // Ends in a 0, which has no logarithm, after values that span the doubles down to their least.
    const QList<QPointF> shrinking{{2012, 1e10}, {50000, 1e-300}, {60000, least_denormal}, {60001, 0}};
    // Each set of points runs with both settings, including zero and negative sums for which a
    // logarithmic axis is asked but no logarithm exists.
    for (const bool logarithmic : {false, true}) {
        const char *axis = logarithmic ? "log" : "linear";
        QTest::addRow("%s: up to the largest double", axis) << overflowing << logarithmic << ",";
        QTest::addRow("%s: down to the least denormal and 0", axis) << shrinking << logarithmic << ",";
        // One point gives a range of no width in either direction, yet the test demands low < high
        // on both axes.
        QTest::addRow("%s: one point at 0", axis) << QList<QPointF>{{2012, 0}} << logarithmic << ",";
        // The range has to gain some width here without its upper end passing into infinity.
        QTest::addRow("%s: one point, the largest double", axis)
            << QList<QPointF>{{2012, largest}} << logarithmic << ",";
        QTest::addRow("%s: one point, the least denormal", axis)
            << QList<QPointF>{{2012, least_denormal}} << logarithmic << ".";
        QTest::addRow("%s: negative sums", axis)
            << QList<QPointF>{{2012, -1e4}, {2500, -3e30}, {3011, -largest}} << logarithmic << ",";
        QTest::addRow("%s: the longest run's years", axis)
            << QList<QPointF>{{2012, 1e4}, {2147483647, 2e4}} << logarithmic << ",";
        QTest::addRow("%s: two years", axis) << QList<QPointF>{{2012, 10500}, {2013, 11025}} << logarithmic << ",";
        QTest::addRow("%s: the least denormals", axis)
            << QList<QPointF>{{2012, 3 * least_denormal}, {2013, least_denormal}} << logarithmic << ",";
    }
}

void ChartAxesTest::the_charts_axes_read_right_for_every_run() {
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, logarithmic);
    QFETCH(QString, separator);
    TChart chart;
    chart.resize(600, 223);
    chart.setDecimalSeparator(separator);
    chart.setLogarithmic(logarithmic);
    for (const QPointF &point : points) chart.Series()->AddXY(point.x(), point.y());
    chart.Redraw();

    const TChart::Range x = chart.XRange();
    const TChart::Range y = chart.YRange();
    // Comes before the label checks, which compare against these ends: a NaN end would make each
    // "outside the range" comparison false and let any tick pass.
    QVERIFY(std::isfinite(x.low) && std::isfinite(x.high) && x.low < x.high);
    QVERIFY(std::isfinite(y.low) && std::isfinite(y.high) && y.low < y.high);
    for (const QString &label : chart.XLabels() + chart.YLabels()) {
        QVERIFY2(!label.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(label));
        QVERIFY2(!label.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(label));
    }
    std::vector<long double> x_values;
    // The values are the labels read back, so check_axis cannot find a label that disagrees with
    // its value here; length, order, range and step are what it tests. An unreadable label becomes
    // NaN to keep the counts equal, and check_axis then reports it by its text.
    for (const QString &label : chart.XLabels()) x_values.push_back(read_label(label, separator).value_or(NAN));
    const QString x_fault = check_axis(chart.XLabels(), x_values, x.low, x.high, separator);
    QVERIFY2(x_fault.isEmpty(), qPrintable(QStringLiteral("x axis: ") + x_fault));
    std::vector<long double> y_values;
    for (const QString &label : chart.YLabels()) y_values.push_back(read_label(label, separator).value_or(NAN));
    // A logarithmic axis spanning more than a factor of 100 is let off the step check, since
    // powers of ten have no round plain difference: 1E4 to 1E6 is 990000. That is the same limit
    // as the two decades in the direct test. LogarithmicShown is asked instead of the row's
    // setting, so a chart that shows a linear axis after all is still checked for round steps.
    const QString y_fault = check_axis(chart.YLabels(), y_values, widened(y).low, widened(y).high, separator,
                                       chart.LogarithmicShown() && y.high / y.low > 100);
    QVERIFY2(y_fault.isEmpty(), qPrintable(QStringLiteral("y axis: %1 (%2)").arg(y_fault, chart.YLabels().join(' '))));
    // What the chart draws lies within its plot: y scaled into 0..1.
    QVERIFY(!chart.PlottedPoints().isEmpty());
    // A NaN height fails as well, since both comparisons are false for it; the 1e-12 allows for
    // rounding at the plot's edges.
    for (const QPointF &point : chart.PlottedPoints()) QVERIFY(point.y() >= -1e-12 && point.y() <= 1 + 1e-12);
}

COMPONENT_TEST_MAIN(ChartAxesTest)
#include "chart_axes_test.moc"
