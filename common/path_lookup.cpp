/*
 * Resolves a relative path below a base folder one part at a time, taking each part as spelled
 * when it exists and otherwise the first directory entry that matches it ignoring case.
 * FindPathIgnoringCase returns empty as soon as a part has no match, and ResolvePathIgnoringCase
 * then falls back to the plainly joined path.
 */
#include "common/path_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace suite {

namespace {

QStringList partsOf(const QString& relative)
{
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes and empty parts are dropped, so "\AVIZE\\x.doc" yields AVIZE and
    // x.doc.
    return r.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// A folder and a name in it; the root "/" takes no second slash.
QString Joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString FindPathIgnoringCase(const QString& base, const QString& relative)
{
    // An empty base means the working folder.
    QString current = QDir::cleanPath(base.isEmpty() ? QStringLiteral(".") : base);
    for (const QString& part : partsOf(relative)) {
        if (part == QLatin1String("."))
            continue;
        const QString exact = Joined(current, part);
        // A ".." part is followed without a check; the final existence test covers it.
        if (part == QLatin1String("..") || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current = Joined(current, found);
    }
    // The final check also covers an empty relative path, which returns the base itself only if
    // the base exists.
    return QFileInfo::exists(current) ? current : QString();
}

QString ResolvePathIgnoringCase(const QString& base, const QString& relative)
{
    const QString found = FindPathIgnoringCase(base, relative);
    if (!found.isEmpty())
        return found;
    // The fallback keeps the caller's spelling of each part but normalises the separators, and
    // cleanPath folds . and .. away.
    return QDir::cleanPath(base + QLatin1Char('/') + partsOf(relative).join(QLatin1Char('/')));
}

} // namespace suite
