// The chart's scene drawn apart from any widget: into a painter, or saved as PNG or SVG.
#include "components/chart/chart_scene_picture.h"

#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgGenerator>

#include "components/chart/chart_scene.h"
#include "components/app/save_file.h"

void paint_chart(QPainter &painter, const QRectF &target, QSizeF layout_size, const ChartContent &content) {
    if (target.isEmpty() || layout_size.isEmpty()) return;
    QGraphicsScene scene;
    auto *chart = new LineChart;
    scene.addItem(chart);
    chart->setTitle(content.title);
    chart->setLineColor(content.line_color);
    chart->setColours(content.colours);
    chart->setEmptyText(content.empty_text);
    chart->setGeometry(QRectF(QPointF(), layout_size));
    chart->layout()->activate();
    // Device pixels to one of the chart's: the target's scale, the painter's and the device's.
    const qreal ratio = target.width() / layout_size.width() * painter.worldTransform().m11() *
                        painter.device()->devicePixelRatioF();
    chart->layOut(content.lines, content.view, ratio);
    // The labels and the legend set the plot's size; the lines take its columns then.
    chart->settleLayout();
    chart->reduceToColumns(content.lines, ratio);
    scene.render(&painter, target, QRectF(QPointF(), layout_size), Qt::IgnoreAspectRatio);
}

bool save_chart_picture(QWidget *parent, const QString &path, const PictureSize &picture, const ChartContent &content) {
    const SaveWords words{QStringLiteral("Сохранение графика…"),
                          QStringLiteral("Не удалось сохранить график в файл «%1»: %2")};
    return save_file(parent, path, words, [&](QIODevice &file, const SaveProgress &) {
        const QRectF whole(QPointF(), picture.size);
        if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0) {
            QImage image(picture.size * picture.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(picture.ratio);
            image.fill(content.colours.page);
            QPainter painter(&image);
            painter.setRenderHints(picture.hints);
            paint_chart(painter, whole, whole.size(), content);
            painter.end();
            return image.save(&file, "PNG") ? Written::whole : Written::failed;
        }
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(picture.size);
        svg.setViewBox(whole);
        // A CSS pixel is a 96th of an inch: viewers show the picture at its size on screen.
        svg.setResolution(96);
        svg.setTitle(content.title);
        QPainter painter;
        if (!painter.begin(&svg)) return Written::failed;
        paint_chart(painter, whole, whole.size(), content);
        return painter.end() ? Written::whole : Written::failed;
    });
}
