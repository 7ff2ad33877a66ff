#pragma once
// A throw-away suite folder for tests: Belmisk/db, Kestova/db, Ostrela, Dum_Trel/db below a
// temporary root, fresh databases built from schema scripts, and the settings store pointed
// at a folder of its own. Everything goes when the object does.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace sys {

// One database of the suite: the schema scripts run in order into `target`
// (relative to the suite root, e.g. "Kestova/db/baza.db").
struct DatabaseSpec {
    QStringList schemas;
    QString target;
};

class TestSuiteFolder {
public:
    // Throws std::runtime_error when a folder or database cannot be made. The root is a new
    // folder in the system's temporary folder; its name starts with `rootName` when given.
    explicit TestSuiteFolder(const std::vector<DatabaseSpec>& databases = {}, const QString& rootName = {});
    ~TestSuiteFolder();
    TestSuiteFolder(const TestSuiteFolder&) = delete;
    TestSuiteFolder& operator=(const TestSuiteFolder&) = delete;

    // The suite root, with its trailing "/".
    QString root() const;
    // A path below the root ("Belmisk/db/produse.db"); a folder name gets its trailing "/".
    QString path(const QString& relative) const;
    // Builds one more database (an existing file is left as it is).
    void addDatabase(const DatabaseSpec& spec);
    // A database without tables at `relative`, where a program's own database is still to
    // come (a file that already holds something is left as it is).
    void addEmptyDatabase(const QString& relative);

    // The suite's three databases from the schema folders of a source tree, leaving out
    // those whose schema does not exist yet.
    static std::vector<DatabaseSpec> SuiteDatabases(const QString& sourceDir);

private:
    QTemporaryDir dir_;
};

} // namespace sys
