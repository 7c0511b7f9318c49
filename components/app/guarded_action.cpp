/*
 * Builds a QAction whose trigger runs the handler under guard(); the owner is the connection's
 * context as well as the parent, so the handler cannot run once the owner is gone.
 */
#include "components/app/guarded_action.h"

#include <QAction>
#include <QObject>

#include <utility>

#include "components/app/tapplication.h"

QAction *guarded_action(QObject *owner, const QString &text, std::function<void()> handler,
                        const QKeySequence &keys, Qt::ShortcutContext context) {
    auto *action = new QAction(text, owner);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(context);
    }
    QObject::connect(action, &QAction::triggered, owner,
                     [handler = std::move(handler)] { TApplication::guard(handler); });
    return action;
}
