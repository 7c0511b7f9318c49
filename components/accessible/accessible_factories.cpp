// The factories that give screen readers their view of our widgets (accessible_factories.h).
#include "components/accessible/accessible_factories.h"

#include <QAccessibleWidget>
#include <QLatin1String>
#include <QWidget>

#include "components/accessible/chart_accessible.h"
#include "components/accessible/edit_accessible.h"
#include "components/accessible/grid_accessible.h"
#include "components/controls/tpagecontrol.h"

namespace {

// Qt sees the form, a plain QWidget, as a client area and a TPanel, a QFrame,
// as a border, which AT-SPI calls a frame: a reader takes the nearest frame
// for the window, finds it never active and lets focus inside it go unspoken.
// So the form is a window, named by its caption and active while it is, and a
// panel groups its fields.
// Qt sees a tab widget's stack of pages as a layered pane, which a reader
// names on the way into a page, and counts its icons: "layered pane, 0
// items". A TPageControl shows one page at a time: its stack is a plain pane,
// passed over unnamed as the panels are.
QAccessibleInterface *window_panel_or_pages(const QString &class_name, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) return nullptr;
    if (class_name == QLatin1String("TPanel")) return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (class_name == QLatin1String("QStackedWidget") && qobject_cast<TPageControl *>(widget->parentWidget()))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    // Asked by the plain class's name, so that Qt's dialogs and main windows keep their own.
    if (class_name == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void install_accessible_factories() {
    static const bool installed = [] {
        QAccessible::installFactory(window_panel_or_pages);
        QAccessible::installFactory(ChartAccessible::create);
        QAccessible::installFactory(EditAccessible::create);
        QAccessible::installFactory(grid_accessible);
        return true;
    }();
    Q_UNUSED(installed);
}
