#pragma once
// Template paths are spelled in several cases across the programs ("AVIZE"/"Avize",
// "CONTRACTE"/"COntracte") and with "\" separators; on Linux they are found here.
#include <QString>

namespace suite {

// Finds `relative` below `base`, each part matched ignoring letter case ("\" or "/"
// separators). Returns the existing path, or an empty string when nothing matches.
// An exact match is preferred over a case-insensitive one.
QString FindPathIgnoringCase(const QString& base, const QString& relative);

// FindPathIgnoringCase, or base + relative (with "/") when nothing exists yet,
// so that a caller can report or create the file under the expected name.
QString ResolvePathIgnoringCase(const QString& base, const QString& relative);

} // namespace suite
