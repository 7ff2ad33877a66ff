// suite-createdb SCHEMA.sql TARGET.db: creates a fresh database when TARGET does not exist.
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 means the database step failed (its message goes to
    // stderr), and 0 means success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: suite-createdb SCHEMA.sql TARGET.db\n");
        return 2;
    }
    try {
        // Paths are taken in the local 8-bit encoding; stdout gets "created" when a new file was
        // built and "kept" when an existing database was kept.
        const bool created = db::CreateDatabaseIfMissing(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        std::printf("%s %s\n", created ? "created" : "kept", argv[2]);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
