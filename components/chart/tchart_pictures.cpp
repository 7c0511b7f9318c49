// TChart on paper and in pictures: painted into a page, saved as PNG or SVG.
#include "components/chart/tchart.h"

#include <QPainter>

#include "components/app/save_file.h"
#include "components/app/tapplication.h"
#include "components/chart/chart_scene_picture.h"
#include "components/chart/tlineseries.h"

// Paints the widget's current lines; the overload taking one line gives it the series' title, and
// both end in the one below.
void TChart::Paint(QPainter &painter, const QRectF &target) const { Paint(painter, target, content().lines); }

void TChart::Paint(QPainter &painter, const QRectF &target, const plot::LinePoints &line) const {
    Paint(painter, target, {{line, Series()->Title()}});
}

void TChart::Paint(QPainter &painter, const QRectF &target, const std::vector<ChartLine> &lines) const {
    // Chart pixels per device pixel, so that text keeps its physical size: with a 96 dpi widget
    // and a 1200 dpi printer it is 0.08, and a target 6000 wide is laid out as 480. The cast keeps
    // the division from being done in integers.
    const qreal chart_pixels = static_cast<qreal>(logicalDpiX()) / painter.device()->logicalDpiX();
    const ChartContent shown = content();
    // Only the lines and the colours are replaced; title, view and empty text stay those of the
    // widget.
    const ChartContent on_paper{shown.title, shown.line_color, paper_colours(), lines, shown.view, shown.empty_text};
    paint_chart(painter, target, target.size() * chart_pixels, on_paper);
}

bool TChart::SaveAs(const QString &path) {
    return save_chart_picture(this, path, {size(), devicePixelRatio(), renderHints()}, content());
}

void TChart::saveFromMenu() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить график"), QStringLiteral("график.png"),
                                       {{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png")},
                                        {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral(".svg")}});
    // An empty path saves nothing.
    if (!path.isEmpty()) TApplication::guard([&] { SaveAs(path); });
}
