#pragma once
#include <QString>

namespace db {

// Creates `dbPath` from the schema script `schemaPath` when the file does not exist yet,
// or is still an empty placeholder without any table. A database holding tables keeps
// its tables and rows; it only gets the schema's tables and indexes it lacks and fresh
// statistics for the query planner (one transaction: all of them or none).
// Returns true when it created the file.
// The new file is built beside the target and moved into place only when complete.
bool CreateDatabaseIfMissing(const QString& schemaPath, const QString& dbPath);

} // namespace db
