// What every childless part a screen reader reads has (childless_accessible.h).
#include "components/accessible/childless_accessible.h"

QString ChildlessAccessible::text(QAccessible::Text kind) const {
    return kind == QAccessible::Name && isValid() ? name() : QString();
}

QRect ChildlessAccessible::rect() const { return isValid() ? place() : QRect(); }

QAccessible::State ChildlessAccessible::state() const {
    if (isValid()) return validState();
    QAccessible::State state;
    state.invalid = true;
    return state;
}
