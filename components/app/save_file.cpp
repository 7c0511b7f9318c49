#include "components/app/save_file.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "components/app/message_error.h"

namespace {

constexpr int progress_shown_after_ms = 500;
constexpr qint64 progress_interval_ms = 100;

// The system's reason for the failure just met, in the user's language where
// the system has it.
// Ex: ENOSPC under ru_RU -> "На устройстве не осталось свободного места"
QString system_reason(int error_number) { return QString::fromLocal8Bit(std::strerror(error_number)); }

// The save file as the writers see it: their bytes go to its descriptor
// through a buffer of our own, so that a failed write keeps the reason the
// system gave it. Qt's file reports a write that runs out of room midway as a
// short one, with no error and no reason, and errno does not outlive its own
// error handling; the first failure ends the writing.
class ReasonKeepingFile final : public QIODevice {
public:
    explicit ReasonKeepingFile(const QSaveFile &file) : descriptor_(file.handle()) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Writes what the buffer holds; false, the reason kept, when the system refused it.
    bool flushHeld() {
        for (std::size_t done = 0; reason_.isEmpty() && done < held_.size();) {
            const ssize_t written = ::write(descriptor_, held_.data() + done, held_.size() - done);
            if (written > 0)
                done += static_cast<std::size_t>(written);
            else if (written == 0)
                reason_ = QStringLiteral("запись не удалась");
            else if (errno != EINTR)
                reason_ = system_reason(errno);
        }
        held_.clear();
        return reason_.isEmpty();
    }

    // Empty while every write succeeded.
    const QString &reason() const { return reason_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        if (!reason_.isEmpty()) return -1;
        held_.append(data, static_cast<std::size_t>(size));
        if (held_.size() >= buffer_size) flushHeld();
        return reason_.isEmpty() ? size : -1;
    }

private:
    static constexpr std::size_t buffer_size = 64 * 1024;

    const int descriptor_;
    std::string held_;  // cleared, it keeps its room for the next bytes
    QString reason_;
};

// Renames the written file over the target only when every byte reached the
// disk; the failure's reason otherwise, the file cancelled. QSaveFile::commit
// alone would rename a file whose last bytes or sync failed over the earlier one.
std::optional<QString> commit_whole(QSaveFile &file, ReasonKeepingFile &writing) {
    const auto cancel = [&file](const QString &reason) {
        file.cancelWriting();
        return reason;
    };
    if (!writing.flushHeld()) return cancel(writing.reason());
    if (fdatasync(file.handle()) != 0) return cancel(system_reason(errno));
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

    ReasonKeepingFile writing(file);
    switch (write(writing, progress)) {
    case Written::cancelled:
        file.cancelWriting();
        return false;
    case Written::failed: {
        // A writer may fail of itself too (an image it cannot encode), without a word from the system.
        const QString reason = writing.flushHeld() ? QStringLiteral("запись не удалась") : writing.reason();
        file.cancelWriting();
        throw fail(reason);
    }
    case Written::whole:
        break;
    }
    if (const std::optional<QString> reason = commit_whole(file, writing)) throw fail(*reason);
    return true;
}
