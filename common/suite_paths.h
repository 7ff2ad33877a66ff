#pragma once
// Where the suite's folders are and how each program reaches its own database and
// the databases of the others. The suite root is the parent of the folder that holds
// the running executable; nothing is configured or read from the command line.
#include <QString>

namespace suite {

enum class Program { Invoicing, Stock, Incoming, CashBook };

// A program's folder below the suite root and its executable's name.
QString ProgramFolderName(Program p);   // "Belmisk", "Kestova", "Ostrela", "Dum_Trel"
QString ProgramExecutableName(Program p); // "facturi", "Kestova", "facturi", "dumtrel"

// exeFolder with its trailing "/" (given with or without it).
QString WithTrailingSlash(const QString& folder);
// The suite root, with its trailing "/", from the folder of the running executable.
QString SuiteRootFromExeFolder(const QString& exeFolder);
// The folder of the running executable, with its trailing "/".
QString CurrentExeFolder();

// One connection of a program: its name, the database path and its connection string.
struct ConnectionTarget {
    QString name;             // "cnc", "cncst", "cncRC", "cncs", "CNCF", "cncF"
    QString path;             // the database file
    QString connectionString; // full or short form, as the program builds it
};

// Full-form connection string: the provider, the path literal (ending with ";"),
// then the fixed remainder.
QString FullConnectionString(const QString& pathLiteral);
// Short form used by the cash book.
QString ShortConnectionString(const QString& path);
// The data source path read back from either form, whatever characters it holds (";",
// "=", quotes); the empty entry after it in the full form is dropped.
QString DataSourceOf(const QString& connectionString);

// The invoicing program's cnc, cncst, cncRC, and the like for the other programs,
// in the order the program opens them.
QList<ConnectionTarget> ConnectionsOf(Program p, const QString& exeFolder);

} // namespace suite
