#pragma once

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QtTest>

#include "components/chart/tchart.h"

// Lays a chart out until its layout rests: new labels and a legend move the
// plot's edges, the margins follow them, and the room above follows the tool row.
inline void settle(TChart &chart) {
    for (int pass = 0; pass < 10; ++pass) {
        const QRectF before = chart.chart()->plotArea();
        chart.Redraw();
        QCoreApplication::sendPostedEvents();
        if (chart.chart()->plotArea() == before && chart.chart()->layout()->isActivated()) return;
    }
    QFAIL("the chart's layout never rests");
}
