// TChart's actions: the logarithmic scale, showing all and saving a picture,
// offered by its context menu and its row of tool buttons.
#include "components/chart/tchart.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "components/chart/chart_scene.h"
#include "components/chart/chart_scene_mark.h"
#include "components/chart/tchart_tools.h"

void TChart::offerActions() {
    logarithmic_action_ = new QAction(QStringLiteral("Логарифмическая шкала"), this);
    show_all_action_ = new QAction(QStringLiteral("Показать всё"), this);
    save_action_ = new QAction(QStringLiteral("Сохранить график…"), this);

    // Short words on the tool buttons; the menu and the tooltips say them whole.
    logarithmic_action_->setIconText(QStringLiteral("log"));
    show_all_action_->setIconText(QStringLiteral("Всё"));
    save_action_->setIconText(QStringLiteral("Рисунок"));
    tools_->addActions({logarithmic_action_, show_all_action_, save_action_});
    show_all_action_->setEnabled(false);

    logarithmic_action_->setObjectName(QStringLiteral("logarithmic"));
    logarithmic_action_->setCheckable(true);
    logarithmic_action_->setEnabled(false);
    show_all_action_->setObjectName(QStringLiteral("show_all"));
    save_action_->setObjectName(QStringLiteral("save"));
    connect(logarithmic_action_, &QAction::toggled, this, &TChart::setLogarithmic);
    connect(show_all_action_, &QAction::triggered, this, &TChart::ShowAll);
    connect(save_action_, &QAction::triggered, this, &TChart::saveFromMenu);
}

QAction *TChart::Action(const char *name) const {
    for (QAction *action : {logarithmic_action_, show_all_action_, save_action_})
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

QWidget *TChart::Tools() const { return tools_; }

void TChart::AddMenuActions(const QList<QAction *> &actions) { menu_actions_ += actions; }

void TChart::placeTools() {
    // Air between the buttons and what lies beside or below them, in pixels.
    constexpr double gap = 2;
    constexpr double gap_beside_title = 8;
    const int room = line_chart_->roomAbove();
    const QRectF plot = plotInViewport();
    // At the top right, as tall as the title's row is with no room above it.
    tools_->placeIn(QRect(0, 0, viewport()->width(), static_cast<int>(std::floor(plot.top())) - room));
    const QRect tools = tools_->geometry();
    const double below_tools = tools.y() + tools.height() + gap;
    // The plot, with the mark on a point at its top, starts below the buttons;
    // so does the title where the buttons would cover it, a row of their own.
    double wanted = below_tools + ChartMark::reach - (plot.top() - room);
    const QRectF title = viewportTransform().mapRect(chart()->mapRectToScene(line_chart_->titleArea()));
    if (!title.isEmpty() && title.right() + gap_beside_title > tools.x())
        wanted = std::max(wanted, below_tools - (title.top() - room));
    line_chart_->setRoomAbove(std::max(0, static_cast<int>(std::ceil(wanted))));
}

void TChart::contextMenuEvent(QContextMenuEvent *event) {
    unmark();
    QMenu menu(this);
    menu.addAction(logarithmic_action_);
    menu.addAction(show_all_action_);
    menu.addSeparator();
    menu.addAction(save_action_);
    // The window's own actions for the chart (addAction), after the chart's.
    menu.addActions(actions());
    if (!menu_actions_.isEmpty()) menu.addSeparator();
    menu.addActions(menu_actions_);
    menu.exec(event->globalPos());
}
