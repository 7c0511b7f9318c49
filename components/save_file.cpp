#include "components/save_file.h"

#include <QSaveFile>

std::optional<QString> commit_whole_file(QSaveFile &file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // The reason first: cancelling puts its own in place of the device's.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}
