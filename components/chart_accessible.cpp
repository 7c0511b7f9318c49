/*
 * Offers a chart's marked year to assistive tools as a value to read and set. Qt calls create()
 * for an object and gets the value methods through interface_cast(); these ask the chart anew on
 * each call, so no copy of the mark can go stale.
 */
#include "components/chart_accessible.h"

#include "components/tchart.h"
#include "components/tlineseries.h"

ChartAccessible::ChartAccessible(TChart *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

QAccessibleInterface *ChartAccessible::create(const QString &, QObject *object) {
    if (auto *chart = qobject_cast<TChart *>(object)) return new ChartAccessible(chart);
    return nullptr;
}

// The cast holds because the constructor takes nothing but a TChart.
TChart *ChartAccessible::chart() const { return static_cast<TChart *>(widget()); }

QString ChartAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
    const qsizetype marked = chart()->MarkedPoint();
    return marked < 0 ? QString() : chart()->PointText(marked);
}

void *ChartAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class has two bases at different addresses, so the pointer must be converted before its
    // type is lost in void *.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant ChartAccessible::currentValue() const {
    const qsizetype marked = chart()->MarkedPoint();
    // A negative index means no mark: the value is then invalid, not year 0.
    if (marked < 0) return {};
    return chart()->Series()->Points()[static_cast<std::size_t>(marked)].x;
}

void ChartAccessible::setCurrentValue(const QVariant &value) {
    bool number = false;
    const double year = value.toDouble(&number);
    // A value that does not convert to a number leaves the mark as it was.
    if (number) chart()->MarkYear(year);
}

QVariant ChartAccessible::maximumValue() const {
    const auto [first, last] = chart()->YearsInView();
    return last;
}

QVariant ChartAccessible::minimumValue() const {
    const auto [first, last] = chart()->YearsInView();
    return first;
}

QVariant ChartAccessible::minimumStepSize() const { return 1.0; }
