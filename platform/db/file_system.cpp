#include "platform/db/file_system.h"

#include <QFile>
#include <QStorageInfo>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace db {

namespace {

// File systems of this computer's own disks (and of memory), as statfs names them. Some
// kernels' headers lack a few of these names, so the numbers are written out.
constexpr unsigned long kLocalMagics[] = {
    0xEF53ul,     // ext2, ext3, ext4
    0x9123683Eul, // btrfs
    0x58465342ul, // xfs
    0x2FC12FC1ul, // zfs
    0xCA451A4Eul, // bcachefs
    0xF2F52010ul, // f2fs
    0x3153464Aul, // jfs
    0x52654973ul, // reiserfs
    0x3434ul,     // nilfs
    0x4D44ul,     // msdos, vfat
    0x2011BAB0ul, // exfat
    0x5346544Eul, // ntfs, ntfs3
    0x4244ul,     // hfs
    0x482Bul,     // hfsplus
    0x9660ul,     // iso9660
    0x15013346ul, // udf
    0x73717368ul, // squashfs
    0xE0F5E1E2ul, // erofs
    0x01021994ul, // tmpfs
    0x858458F6ul, // ramfs
    0x794C7630ul, // overlayfs (a container's own disk)
};

class SystemProbe final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString& path) const override
    {
        struct statfs st {};
        // A file the kernel cannot describe is not known to be local.
        if (statfs(QFile::encodeName(path).constData(), &st) != 0)
            return FileSystemKind::Network;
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
    // "fuseblk" is a FUSE driver of a local block device (NTFS, exFAT). Every other FUSE
    // mount (sshfs, smbnetfs, a desktop's network folders) may reach another computer.
    if (typeMagic == FUSE_SUPER_MAGIC)
        return mountType == QLatin1String("fuseblk") ? FileSystemKind::Local : FileSystemKind::Network;
    // Everything else not known to be a local disk counts as a share (9p, CephFS, AFS, NCP,
    // vboxsf, Lustre, a cluster file system, one not named yet): the rollback journal is
    // safe on a local disk too, it only gives up WAL's concurrency.
    for (unsigned long local : kLocalMagics)
        if (typeMagic == local)
            return FileSystemKind::Local;
    return FileSystemKind::Network;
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
