#pragma once
// Whether a database file lies on this computer's own disk or on a network share. SQLite's
// WAL mode keeps its index in shared memory that only connections of one computer see: two
// computers writing one WAL file through a share corrupt it. On a share the files are kept
// in rollback-journal mode, where the share's file locks serialise the computers.
#include <QString>

namespace db {

enum class FileSystemKind { Local, Network };

// Answers for one path; the connection asks it before choosing the journal mode.
class FileSystemProbe {
public:
    virtual ~FileSystemProbe() = default;
    virtual FileSystemKind kindOf(const QString& path) const = 0;
};

// The rule behind the system's answer: the kernel's file-system type (statfs f_type) and,
// for FUSE, the mount's type as the mount table writes it ("fuse.sshfs", "fuseblk"). Only
// the file systems known to be a local disk are Local; any other, unknown ones included,
// counts as a share.
FileSystemKind FileSystemKindOf(unsigned long typeMagic, const QString& mountType);

// The probe of this computer: statfs(2) and, for FUSE, the mount table.
const FileSystemProbe& SystemFileSystemProbe();

// The probe every connection asks. Tests put in one of their own (nullptr puts the
// system's back).
const FileSystemProbe& CurrentFileSystemProbe();
void SetFileSystemProbe(const FileSystemProbe* probe);

} // namespace db
