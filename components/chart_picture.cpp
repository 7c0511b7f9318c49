#include "components/chart_picture.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>

#include "components/line_chart.h"

void paint_chart(QPainter &painter, const QRectF &target, QSizeF layout_size, const ChartContent &content) {
    if (target.isEmpty() || layout_size.isEmpty()) return;
    QGraphicsScene scene;
    auto *chart = new LineChart;
    scene.addItem(chart);
    chart->setTitle(content.title);
    chart->setLineColor(content.line_color);
    chart->setGeometry(QRectF(QPointF(), layout_size));
    chart->layout()->activate();
    // Device pixels to one of the chart's: the target's scale, the painter's and the device's.
    const qreal ratio = target.width() / layout_size.width() * painter.worldTransform().m11() *
                        painter.device()->devicePixelRatioF();
    chart->layOut(content.line, content.view, ratio);
    // The labels set the plot's width; the line takes its columns then.
    chart->layout()->activate();
    chart->reduceToColumns(content.line, ratio);
    scene.render(&painter, target, QRectF(QPointF(), layout_size), Qt::IgnoreAspectRatio);
}
