#include "components/save_file.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

#include "components/tapplication.h"

namespace {

constexpr int progress_shown_after_ms = 500;
constexpr qint64 progress_interval_ms = 100;

// Renames the written file over the target only when every byte reached the
// disk; the failure's reason otherwise. QSaveFile::commit alone overlooks a
// failure of the last buffered write (a full disk in a file under its
// buffer's size) or of the sync, and renames the cut file over the earlier one.
std::optional<QString> commit_whole(QSaveFile &file) {
    const auto cancel = [&file](const QString &reason) {
        file.cancelWriting();
        return reason;
    };
    // The reason is taken first: cancelling puts its own in place of the device's.
    if (!file.flush() || file.error() != QFileDevice::NoError) return cancel(file.errorString());
    if (fdatasync(file.handle()) != 0) return cancel(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace

QString ask_save_name(QWidget *parent, const QString &title, const QString &suggested,
                      const QList<SaveFormat> &formats) {
    QStringList filters;
    for (const SaveFormat &format : formats) filters.append(format.filter);
    QString chosen = filters.value(0);
    QString path = QFileDialog::getSaveFileName(parent, title, suggested, filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    for (const SaveFormat &format : formats)
        if (format.filter == chosen) return path + format.suffix;
    return path;
}

bool save_file(QWidget *parent, const QString &path, const SaveWords &words,
               const std::function<Written(QIODevice &file, const SaveProgress &progress)> &write) {
    const auto fail = [&](const QString &reason) { return MessageError(words.failure.arg(path, reason).toStdString()); };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw fail(file.errorString());

    std::unique_ptr<QProgressDialog> dialog;
    QElapsedTimer since_shown;
    const SaveProgress progress = [&](qint64 done, qint64 steps) {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>(words.progress, QStringLiteral("Отмена"), 0,
                                                       static_cast<int>(steps), parent);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(progress_shown_after_ms);
            since_shown.start();
        }
        // Drawing the dialog costs more than a step of writing.
        if (since_shown.elapsed() < progress_interval_ms && done < steps) return true;
        since_shown.restart();
        dialog->setValue(static_cast<int>(done));
        return !dialog->wasCanceled();
    };

    switch (write(file, progress)) {
    case Written::cancelled:
        file.cancelWriting();
        return false;
    case Written::failed: {
        const QString reason =
            file.error() == QFileDevice::NoError ? QStringLiteral("запись не удалась") : file.errorString();
        file.cancelWriting();
        throw fail(reason);
    }
    case Written::whole:
        break;
    }
    if (const std::optional<QString> reason = commit_whole(file)) throw fail(*reason);
    return true;
}
