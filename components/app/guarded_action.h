#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

#include <functional>

class QAction;
class QObject;

// An action, owned by owner, whose handler runs through TApplication::guard,
// so that an exception from it ends in the error report and never unwinds
// through Qt; with keys, its shortcut, in context. The caller adds it to the
// widgets whose menus and keys offer it.
// Ex: grid->addAction(guarded_action(grid, "Копировать", [grid] { grid->Copy(); }, QKeySequence::Copy))
QAction *guarded_action(QObject *owner, const QString &text, std::function<void()> handler,
                        const QKeySequence &keys = {},
                        Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);
