#pragma once
// For tests only (header-only): the files below one folder answered as lying on a network
// share, for the life of the object; every other path keeps the system's answer.
#include "platform/db/file_system.h"

#include <QDir>
#include <QString>

namespace sys {

class TestNetworkShare final : public db::FileSystemProbe {
public:
    explicit TestNetworkShare(const QString& folder) : folder_(QDir::cleanPath(folder) + '/')
    {
        db::SetFileSystemProbe(this);
    }
    ~TestNetworkShare() override { db::SetFileSystemProbe(nullptr); }
    TestNetworkShare(const TestNetworkShare&) = delete;
    TestNetworkShare& operator=(const TestNetworkShare&) = delete;

    db::FileSystemKind kindOf(const QString& path) const override
    {
        return QDir::cleanPath(path).startsWith(folder_) ? db::FileSystemKind::Network
                                                          : db::SystemFileSystemProbe().kindOf(path);
    }

private:
    QString folder_;
};

} // namespace sys
