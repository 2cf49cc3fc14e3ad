// The three stores the endpoints work through, all over one connection pool.
#pragma once

#include "server/connection_pool.h"
#include "server/operator_store.h"
#include "server/player_store.h"
#include "server/score_store.h"

namespace Brisvale::Server {

struct BackendStores {
    explicit BackendStores(ConnectionPool& pool) : players(pool), scores(pool), operators(pool) {}

    PlayerStore players;
    ScoreStore scores;
    OperatorStore operators;
};

}  // namespace Brisvale::Server
