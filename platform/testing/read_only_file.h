#pragma once
// For tests only (header-only): a database file made read-only for the life of the object,
// and whether it was left exactly as it was (its bytes, and no file added beside it).
//
// Tests run as root here: root writes a file whatever its permissions say, so removing the
// write bits alone would not make it read-only. The object also takes away, from the
// calling thread only, the capabilities by which root passes over permissions, and gives
// them back at its end; as any other user it has nothing to take away.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sys {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path), bytes_(Read(path)), neighbours_(Neighbours(path))
    {
        permissions_ = QFile::permissions(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ReadOnlyFile()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(path_, permissions_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when this process could still open the file for writing (nothing to test then).
    static bool Writable(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadWrite);
    }

    // Its bytes as before, and the same files beside it (no journal, WAL, index or lock file).
    bool unchanged() const { return Read(path_) == bytes_ && Neighbours(path_) == neighbours_; }
    QStringList neighbours() const { return Neighbours(path_); }

private:
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList Neighbours(const QString& path)
    {
        return QFileInfo(path).absoluteDir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString path_;
    QByteArray bytes_;
    QStringList neighbours_;
    QFile::Permissions permissions_;
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
    bool dropped_ = false;
};

} // namespace sys
