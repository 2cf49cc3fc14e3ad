// One statement text for both databases: the dialect rewrite touches tokens and parameters only.
#include "server/sql_connection.h"

#include <gtest/gtest.h>

namespace Brisvale::Server {
namespace {

TEST(SqlDialect, RewritesParametersAndTokens) {
    const std::string sql = "SELECT {greatest}(a, $1), {least}(b, $12) FROM t WHERE c = $2{for_update}";
    EXPECT_EQ(RewriteForSqlite(sql), "SELECT MAX(a, ?1), MIN(b, ?12) FROM t WHERE c = ?2");
    EXPECT_EQ(RewriteForPostgres(sql),
              "SELECT GREATEST(a, $1), LEAST(b, $12) FROM t WHERE c = $2 FOR UPDATE");
    EXPECT_EQ(RewriteForSqlite("CREATE TABLE t (pk {serial})"),
              "CREATE TABLE t (pk INTEGER PRIMARY KEY AUTOINCREMENT)");
    EXPECT_EQ(RewriteForPostgres("CREATE TABLE t (pk {serial})"),
              "CREATE TABLE t (pk BIGSERIAL PRIMARY KEY)");
}

}  // namespace
}  // namespace Brisvale::Server
