#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class TChart;

// What a screen reader finds of a TChart: a chart, named and described as
// the widget is, whose value is the marked year (its text the readout, as
// the tooltip writes it), from the first to the last year in view a year at
// a step; setting the value marks the nearest year.
class ChartAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ChartAccessible(TChart *chart);

    // For QAccessible::installFactory: the interface of a TChart, else none.
    static QAccessibleInterface *create(const QString &class_name, QObject *object);

    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TChart *chart() const;
};
