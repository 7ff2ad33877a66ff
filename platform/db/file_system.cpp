#include "platform/db/file_system.h"

#include <QFile>
#include <QStorageInfo>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace db {

namespace {

// SMB2 and CIFS both report the first four bytes of an SMB message; older kernels had
// no named constant for the SMB2 one.
constexpr unsigned long kSmb2Magic = 0xFE534D42ul;
constexpr unsigned long kCifsMagic = 0xFF534D42ul;

class SystemProbe final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString& path) const override
    {
        struct statfs st {};
        // A file the kernel cannot describe is treated as it always was: local, WAL.
        if (statfs(QFile::encodeName(path).constData(), &st) != 0)
            return FileSystemKind::Local;
        const auto magic = static_cast<unsigned long>(st.f_type) & 0xFFFFFFFFul;
        // Only FUSE needs the mount table: its magic covers sshfs and a local NTFS alike.
        const QString mountType =
            magic == FUSE_SUPER_MAGIC ? QString::fromUtf8(QStorageInfo(path).fileSystemType()) : QString();
        return FileSystemKindOf(magic, mountType);
    }
};

const FileSystemProbe* current = nullptr;

} // namespace

FileSystemKind FileSystemKindOf(unsigned long typeMagic, const QString& mountType)
{
    switch (typeMagic) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case kCifsMagic:
    case kSmb2Magic:
        return FileSystemKind::Network;
    case FUSE_SUPER_MAGIC:
        // "fuseblk" is a FUSE driver of a local block device (NTFS, exFAT). Every other FUSE
        // mount (sshfs, smbnetfs, a desktop's network folders) may reach another computer, and
        // the journal mode is safe on a local one too: it only gives up WAL's concurrency.
        return mountType == QLatin1String("fuseblk") ? FileSystemKind::Local : FileSystemKind::Network;
    default:
        return FileSystemKind::Local;
    }
}

const FileSystemProbe& SystemFileSystemProbe()
{
    static const SystemProbe probe;
    return probe;
}

const FileSystemProbe& CurrentFileSystemProbe()
{
    return current ? *current : SystemFileSystemProbe();
}

void SetFileSystemProbe(const FileSystemProbe* probe)
{
    current = probe;
}

} // namespace db
