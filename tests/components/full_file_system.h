#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/mount.h>
#include <unistd.h>

// A real file system with no room left, for saves that must fail cleanly: a
// small tmpfs mounted over a temporary folder, holding an earlier file and a
// filler that takes every byte left but `room` (in whole pages), for a save
// that fills the disk midway. Mounting needs root, as CI runs; else
// mounted() is false and the test says it skipped.
class FullFileSystem {
public:
    FullFileSystem(const QString &earlier_name, const QByteArray &earlier_text, qint64 room = 0) {
        if (geteuid() != 0 || !folder_.isValid()) return;
        mounted_ = mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) return;
        if (QFile earlier(path(earlier_name)); earlier.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            earlier.write(earlier_text);
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        filler.resize(std::max<qint64>(filler.size() - room, 0));
    }
    ~FullFileSystem() {
        if (mounted_) umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool mounted() const { return mounted_; }
    QString path(const QString &name) const { return folder_.filePath(name); }
    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray contents(const QString &name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(file_system) \
    if (!(file_system).mounted()) QSKIP("mounting a full tmpfs needs root (CI runs as root)")
