// What a screen reader finds of a TChart and of its marked point (chart_accessible.h).
#include "components/accessible/chart_accessible.h"

#include "components/accessible/childless_accessible.h"
#include "components/chart/tchart.h"

namespace {

// One point of the chart, as a reader hears it: the readout's text.
class ChartPoint : public ChildlessAccessible {
public:
    ChartPoint(ChartAccessible *chart, qsizetype index)
        : ChildlessAccessible(chart), index_(index), readout_(chart->chart()->PointText(index)) {}

    // While the chart holds a mark and the point's readout is still the one
    // it was made with: a reader asking after a point of an earlier run finds
    // it gone, rather than reading another run's year by its index.
    bool isValid() const override {
        const TChart *chart = chartAccessible()->chart();
        return chart && chart->MarkedPoint() >= 0 && index_ < chart->PointCount() &&
               chart->PointText(index_) == readout_;
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    qsizetype index() const { return index_; }

protected:
    // The readout's lines as one phrase, which braille shows on its one line.
    QString name() const override { return readout_.split(QLatin1Char('\n')).join(QStringLiteral(", ")); }
    // The mark is drawn inside the chart; the chart's place stands for it.
    QRect place() const override { return chartAccessible()->rect(); }
    QAccessible::State validState() const override {
        const TChart *chart = chartAccessible()->chart();
        QAccessible::State state;
        state.focusable = true;
        state.focused = chart->hasFocus() && chart->MarkedPoint() == index_;
        return state;
    }

private:
    ChartAccessible *chartAccessible() const { return static_cast<ChartAccessible *>(parent()); }

    qsizetype index_;
    QString readout_;
};

}  // namespace

ChartAccessible::ChartAccessible(TChart *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

ChartAccessible::~ChartAccessible() {
    for (const QAccessible::Id point : {point_, left_point_})
        if (point) QAccessible::deleteAccessibleInterface(point);
}

QAccessibleInterface *ChartAccessible::create(const QString &, QObject *object) {
    if (auto *chart = qobject_cast<TChart *>(object)) return new ChartAccessible(chart);
    return nullptr;
}

TChart *ChartAccessible::chart() const { return static_cast<TChart *>(object()); }

QString ChartAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
    const qsizetype marked = chart()->MarkedPoint();
    return marked < 0 ? QString() : chart()->PointText(marked);
}

void *ChartAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *ChartAccessible::markedPoint() const {
    const qsizetype marked = chart()->MarkedPoint();
    if (marked < 0) return nullptr;
    auto *kept = static_cast<ChartPoint *>(point_ ? QAccessible::accessibleInterface(point_) : nullptr);
    if (kept && kept->index() == marked && kept->isValid()) return kept;
    if (left_point_) QAccessible::deleteAccessibleInterface(left_point_);
    left_point_ = point_;
    auto *point = new ChartPoint(const_cast<ChartAccessible *>(this), marked);
    point_ = QAccessible::registerAccessibleInterface(point);
    return point;
}

int ChartAccessible::childCount() const {
    return QAccessibleWidget::childCount() + (chart()->MarkedPoint() < 0 ? 0 : 1);
}

QAccessibleInterface *ChartAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    return index == widgets ? markedPoint() : QAccessibleWidget::child(index);
}

int ChartAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (child && point_ && child == QAccessible::accessibleInterface(point_)) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface *ChartAccessible::focusChild() const {
    if (QAccessibleInterface *point = chart()->hasFocus() ? markedPoint() : nullptr) return point;
    return QAccessibleWidget::focusChild();
}

QVariant ChartAccessible::currentValue() const {
    const qsizetype marked = chart()->MarkedPoint();
    if (marked < 0) return {};
    return chart()->PointYear(marked);
}

void ChartAccessible::setCurrentValue(const QVariant &value) {
    bool number = false;
    const double year = value.toDouble(&number);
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
