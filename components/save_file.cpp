#include "components/save_file.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

std::optional<QString> commit_whole_file(QSaveFile &file) {
    const auto cancel = [&file](const QString &reason) {
        file.cancelWriting();
        return reason;
    };
    // The reason is taken first: cancelling puts its own in place of the device's.
    if (!file.flush() || file.error() != QFileDevice::NoError) return cancel(file.errorString());
    // commit() syncs too, but goes on whatever the sync says.
    if (fdatasync(file.handle()) != 0) return cancel(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}
