/*
 * Builds a throw-away folder laid out as the suite expects and removes it with the object. The
 * constructor makes the root, the fixed sub-folders and a settings folder the settings store is
 * pointed at, then builds each requested database through addDatabase, which joins its schema
 * scripts into one file, hands it to CreateDatabaseIfMissing and deletes it. A failure to read,
 * write or make a folder throws std::runtime_error.
 */
#include "platform/testing/test_suite_fixture.h"
#include "platform/db/create_database.h"
#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace sys {

namespace {

void Fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read the schema %1").arg(path));
    return file.readAll();
}

// QTemporaryDir replaces XXXXXX with random characters, so "suite" gives a folder like
// suite-a1B2c3 in the temporary folder.
QTemporaryDir TemporaryRoot(const QString& rootName)
{
    if (rootName.isEmpty())
        return QTemporaryDir();
    return QTemporaryDir(QDir::tempPath() + QLatin1Char('/') + rootName + QStringLiteral("-XXXXXX"));
}

} // namespace

TestSuiteFolder::TestSuiteFolder(const std::vector<DatabaseSpec>& databases, const QString& rootName)
    : dir_(TemporaryRoot(rootName))
{
    if (!dir_.isValid())
        Fail(QStringLiteral("Cannot make a temporary suite folder"));
    QDir root(dir_.path());
    for (const char* folder : {"Belmisk/db", "Kestova/db", "Ostrela", "Dum_Trel/db", "settings"})
        if (!root.mkpath(QString::fromLatin1(folder)))
            Fail(QStringLiteral("Cannot make %1").arg(root.filePath(QString::fromLatin1(folder))));
    // Settings written during a test land inside the root and go with it; the destructor gives the
    // store back an empty folder.
    SetSettingsFolder(root.filePath(QStringLiteral("settings")));
    for (const DatabaseSpec& spec : databases)
        addDatabase(spec);
}

TestSuiteFolder::~TestSuiteFolder()
{
    SetSettingsFolder({});
}

QString TestSuiteFolder::root() const
{
    return dir_.path() + QLatin1Char('/');
}

QString TestSuiteFolder::path(const QString& relative) const
{
    const QString full = dir_.filePath(relative);
    // The slash is added only when the folder exists now: path("Belmisk") gives root + "Belmisk/",
    // a file path stays as it is.
    return QFileInfo(full).isDir() && !full.endsWith(QLatin1Char('/')) ? full + QLatin1Char('/') : full;
}

void TestSuiteFolder::addDatabase(const DatabaseSpec& spec)
{
    const QString target = dir_.filePath(spec.target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Several scripts make one database: they run as one script.
    QByteArray script;
    // Scripts join in order with a newline between them, so a script without a final newline
    // cannot run into the next; an unreadable one throws before anything is written.
    for (const QString& schema : spec.schemas)
        script += ReadAll(schema) + "\n";
    // Named after the target's base name: Kestova/db/baza.db uses settings/schema-baza.sql.
    const QString combined = dir_.filePath(QStringLiteral("settings/schema-%1.sql").arg(QFileInfo(target).baseName()));
    QFile out(combined);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(script) != script.size())
        Fail(QStringLiteral("Cannot write %1").arg(combined));
    out.close();
    db::CreateDatabaseIfMissing(combined, target);
    QFile::remove(combined);
}

void TestSuiteFolder::addEmptyDatabase(const QString& relative)
{
    // QFileInfo gives size 0 for a missing file, so both a missing and a zero-byte file get the
    // empty database.
    if (QFileInfo(dir_.filePath(relative)).size() > 0)
        return;
    const QString schema = dir_.filePath(QStringLiteral("settings/empty.sql"));
    QFile out(schema);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write("PRAGMA user_version = 0;\n") < 0)
        Fail(QStringLiteral("Cannot write %1").arg(schema));
    out.close();
    addDatabase({{schema}, relative});
    QFile::remove(schema);
}

// Paths are relative to sourceDir; baza joins the stock then the incoming script, whichever exist,
// and is left out only when neither does.
std::vector<DatabaseSpec> TestSuiteFolder::SuiteDatabases(const QString& sourceDir)
{
    const QDir src(sourceDir);
    auto existing = [&](QStringList files) {
        QStringList out;
        for (const QString& f : files)
            if (QFileInfo::exists(src.filePath(f)))
                out << src.filePath(f);
        return out;
    };
    std::vector<DatabaseSpec> specs;
    const QStringList produse = existing({QStringLiteral("invoicing/schema/produse.sql")});
    const QStringList baza =
        existing({QStringLiteral("stock/schema/baza.sql"), QStringLiteral("incoming/schema/baza.sql")});
    const QStringList rc = existing({QStringLiteral("cashbook/schema/rc.sql")});
    if (!produse.isEmpty())
        specs.push_back({produse, QStringLiteral("Belmisk/db/produse.db")});
    if (!baza.isEmpty())
        specs.push_back({baza, QStringLiteral("Kestova/db/baza.db")});
    if (!rc.isEmpty())
        specs.push_back({rc, QStringLiteral("Dum_Trel/db/rc.db")});
    return specs;
}

} // namespace sys
