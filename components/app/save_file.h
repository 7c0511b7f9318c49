#pragma once

#include <QList>
#include <QString>

#include <functional>

class QIODevice;
class QWidget;

// Saving a file as a person expects it, for every save of the window.

// A kind of file offered by the name dialog: "CSV (*.csv)" and the suffix a
// name without one takes when it is chosen, ".csv".
struct SaveFormat {
    QString filter;
    QString suffix;
};

// Asks for the name to save to, starting from `suggested`; empty when the
// person cancels.
QString ask_save_name(QWidget *parent, const QString &title, const QString &suggested,
                      const QList<SaveFormat> &formats);

// How far a long write is; false once the person has pressed «Отмена». The
// dialog shows only after half a second, and is redrawn a few times a second.
using SaveProgress = std::function<bool(qint64 done, qint64 steps)>;

enum class Written { whole, cancelled, failed };

// What a save says: the progress dialog's label, and the failure's report,
// "%1" the path and "%2" the system's reason.
struct SaveWords {
    QString progress;
    QString failure;
};

// Writes the file at `path` through `write`, all or nothing: beside its name,
// renamed over it only once every byte is on the disk, so a cancelled or
// failed save leaves a file already there as it was and nothing else. True
// when saved, false when cancelled; a failure is thrown as MessageError, for
// the application's error report, with the reason the system gave the write
// that failed, in the user's language.
// Ex: failure "Не удалось сохранить таблицу в «%1»: %2" on a full disk ->
//     "Не удалось сохранить таблицу в «/media/t.csv»: No space left on device"
bool save_file(QWidget *parent, const QString &path, const SaveWords &words,
               const std::function<Written(QIODevice &file, const SaveProgress &progress)> &write);
