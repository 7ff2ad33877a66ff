/*
 * Maps each program to its folder and executable name, finds the suite root from the folder of the
 * running executable, and builds the connection strings each program opens. ConnectionsOf is the
 * main path: it normalizes the executable folder, takes its parent as the root, and joins fixed
 * relative database paths onto it in one of two string forms. DataSourceOf reads the path back out
 * of either form by matching the fixed text that follows the path, so paths holding ";", "=" or
 * quotes survive the round trip. The builders and the reader share DataSourceKey, FullRemainder
 * and ShortRemainder, so a change to any of them changes both sides at once.
 */
#include "common/suite_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>

namespace suite {

QString ProgramFolderName(Program p)
{
    switch (p) {
    case Program::Invoicing: return QStringLiteral("Belmisk");
    case Program::Stock: return QStringLiteral("Kestova");
    case Program::Incoming: return QStringLiteral("Ostrela");
    case Program::CashBook: return QStringLiteral("Dum_Trel");
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; the empty
    // string then stands for no folder.
    return {};
}

QString ProgramExecutableName(Program p)
{
    switch (p) {
    case Program::Invoicing: return QStringLiteral("facturi");
    case Program::Stock: return QStringLiteral("Kestova");
    case Program::Incoming: return QStringLiteral("facturi");
    case Program::CashBook: return QStringLiteral("dumtrel");
    }
    return {};
}

QString WithTrailingSlash(const QString& folder)
{
    // Appending only when the slash is missing makes repeated calls harmless: "/a/b" and "/a/b/"
    // both give "/a/b/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString SuiteRootFromExeFolder(const QString& exeFolder)
{
    // Everything up to and including the last "/" of the folder written without its trailing "/".
    QString f = WithTrailingSlash(QDir::fromNativeSeparators(exeFolder));
    // Dropping the trailing "/" lets lastIndexOf find the separator before the executable's own
    // folder: "/a/b/Belmisk/" becomes "/a/b/Belmisk", cut is 4, and left(5) gives "/a/b/".
    f.chop(1);
    const qsizetype cut = f.lastIndexOf(QLatin1Char('/'));
    // A folder with no "/" left, such as a bare "Belmisk" or the input "/", gives "/" as the root.
    return cut < 0 ? QStringLiteral("/") : f.left(cut + 1);
}

QString CurrentExeFolder()
{
    // The slash is added so that callers can append relative names such as "db/rc.db" directly.
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

namespace {

QString DataSourceKey()
{
    return QStringLiteral("Data Source=");
}

// What follows the path in each form. A path may hold ";", "=" or quotes (any folder name
// the file system allows), so it is read back as everything between the key and these
// fixed endings, never up to the next ";".
QString FullRemainder()
{
    return QStringLiteral(
        ";Mode=ReadWrite;Extended Properties=\"\";Jet OLEDB:System database=\"\";"
        "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";"
        "Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;"
        "Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
        "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;"
        "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
        "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False");
}

QString ShortRemainder()
{
    return QStringLiteral(";Mode=ReadWrite;Persist Security Info=False");
}

} // namespace

QString FullConnectionString(const QString& pathLiteral)
{
    // The literal is inserted as given. Through fullForm it already ends in ";", so the string
    // holds ";;" between the path and "Mode=", which is the form the test expects.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;") + DataSourceKey() + pathLiteral
        + FullRemainder();
}

QString ShortConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + DataSourceKey() + path + ShortRemainder();
}

QString DataSourceOf(const QString& connectionString)
{
    // The first occurrence is the real key, because each form writes the key before the path; a
    // path that itself holds "Data Source=" therefore still starts after it.
    const qsizetype at = connectionString.indexOf(DataSourceKey(), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + DataSourceKey().size();
    const auto before = [&](const QString& ending) {
        // Takes everything between the key and the fixed ending, whatever the path holds, by
        // subtracting the ending's length from the end.
        return connectionString.mid(start, connectionString.size() - ending.size() - start);
    };
    // The full form is tried first. Its remainder is fixed text, so a path is recognized only when
    // the string ends exactly with it.
    if (connectionString.endsWith(FullRemainder())) {
        QString literal = before(FullRemainder());
        // The path literal of the full form ends with ";": an empty entry, not part of the path.
        if (literal.endsWith(QLatin1Char(';')))
            literal.chop(1);
        return literal;
    }
    if (connectionString.endsWith(ShortRemainder()))
        return before(ShortRemainder());
    // A string of another form: its data source runs to the next entry.
    const qsizetype end = connectionString.indexOf(QLatin1Char(';'), start);
    // Without a later ";" the path runs to the end of the string (mid with -1).
    return connectionString.mid(start, end < 0 ? -1 : end - start);
}

namespace {

ConnectionTarget fullForm(const QString& name, const QString& path)
{
    // The ";" appended here is the empty entry that DataSourceOf strips from the full form.
    return {name, path, FullConnectionString(path + QLatin1Char(';'))};
}

ConnectionTarget shortForm(const QString& name, const QString& path)
{
    return {name, path, ShortConnectionString(path)};
}

} // namespace

QList<ConnectionTarget> ConnectionsOf(Program p, const QString& exeFolder)
{
    const QString exe = WithTrailingSlash(QDir::fromNativeSeparators(exeFolder));
    // Native separators are turned into "/" first, so the root search and the joined paths below
    // use one separator.
    const QString root = SuiteRootFromExeFolder(exe);
    const QString produse = root + QStringLiteral("Belmisk/db/produse.db");
    const QString baza = root + QStringLiteral("Kestova/db/baza.db");
    const QString rc = root + QStringLiteral("Dum_Trel/db/rc.db");
    switch (p) {
    case Program::Invoicing:
        // The invoicing program's own database is found under its executable folder. The other two
        // paths hang off the root and its sibling folders.
        return {fullForm(QStringLiteral("cnc"), exe + QStringLiteral("db/produse.db")),
                fullForm(QStringLiteral("cncst"), baza), fullForm(QStringLiteral("cncRC"), rc)};
    case Program::Stock:
        return {fullForm(QStringLiteral("cnc"), exe + QStringLiteral("db/baza.db")),
                fullForm(QStringLiteral("cncs"), produse)};
    case Program::Incoming:
        // For the incoming program every database, including its first "cnc", lies in the other
        // programs' folders. Its own folder is not used.
        return {fullForm(QStringLiteral("cnc"), produse), fullForm(QStringLiteral("CNCF"), baza),
                fullForm(QStringLiteral("cncRC"), rc)};
    case Program::CashBook: {
        // The root without its slash, followed by "/Kestova/db/baza.db", gives the same text as
        // baza.
        QString rootNoSlash = root;
        rootNoSlash.chop(1);
        return {shortForm(QStringLiteral("cnc"), exe + QStringLiteral("db/rc.db")),
                shortForm(QStringLiteral("cncF"), rootNoSlash + QStringLiteral("/Kestova/db/baza.db"))};
    }
    }
    // Reached only for a value outside the enumerators; the program then opens no connection.
    return {};
}

} // namespace suite
