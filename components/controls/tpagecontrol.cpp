#include "components/controls/tpagecontrol.h"

#include <QCoreApplication>
#include <QEvent>

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent) {
    // A page that comes to the front is laid out, and each of its widgets
    // repainted, by requests Qt queues behind the paint that already shows
    // it: a long table would be painted twice a switch. Taken now, they join
    // that paint.
    connect(this, &QTabWidget::currentChanged, this, [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    });
}
