#pragma once
// The programs the selector starts, each from its folder below the launcher's own folder.
#include <QString>
#include <QStringList>
#include <vector>

namespace launcher {

struct LaunchTarget {
    QString button;       // the selector's button
    QString hint;         // its hint (also the tooltip)
    QStringList caption;  // the text beside the button, one entry a line
    QString relativePath; // below the launcher's folder
};

// In the order the selector lays them out.
const std::vector<LaunchTarget>& LaunchTargets();
const LaunchTarget& LaunchTargetOf(const QString& button);

// The program's full path: the launcher's folder followed by the relative path.
QString LaunchPath(const QString& launcherFolder, const LaunchTarget& target);

// The status-bar text of a hint: what follows its first "|", or the whole hint.
QString HintStatusText(const QString& hint);

} // namespace launcher
