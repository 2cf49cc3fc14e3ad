// A throwaway PostgreSQL cluster for the tests: initdb and pg_ctl in a temporary folder, loopback
// only, run as an unprivileged user when the tests run as root, stopped when the test program ends.
#pragma once

#include <string>

namespace Brisvale::Server::Testing {

class PostgresCluster {
public:
    // The URL of an empty database on the cluster, started on first use. Empty when the PostgreSQL
    // server programs are not installed or the cluster did not start; `SkipReason` then says why.
    static std::string FreshDatabaseUrl();
    static const std::string& SkipReason();
};

}  // namespace Brisvale::Server::Testing
