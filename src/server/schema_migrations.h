// The database schema as numbered migrations, applied in order at start, each exactly once.
#pragma once

#include "server/sql_connection.h"

namespace Brisvale::Server {

class SchemaMigrations {
public:
    // Brings the database up to the newest version; returns the version it ended at. A database that
    // is newer than this program (written by a later release) is refused with StorageError.
    static int Apply(SqlConnection& connection);
    // The same, stopping at `version` (tests build an older database with it).
    static int ApplyUpTo(SqlConnection& connection, int version);
    static int NewestVersion();
};

}  // namespace Brisvale::Server
