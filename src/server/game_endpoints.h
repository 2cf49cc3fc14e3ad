// The game's script paths, in three groups: the account and wallet, results and ranks, and what the
// operator publishes.
#pragma once

#include <cstdint>
#include <string>

#include "server/backend_stores.h"
#include "server/endpoint_router.h"

namespace Brisvale::Server {

void RegisterAccountEndpoints(EndpointRouter& router, BackendStores& stores);
void RegisterScoreEndpoints(EndpointRouter& router, BackendStores& stores);
void RegisterOperatorEndpoints(EndpointRouter& router, BackendStores& stores);

// Largest change of one request that a real client makes; beyond it the request is refused and logged.
inline constexpr std::int64_t kMaxGemChange = 10000;
inline constexpr std::int64_t kMaxLifeChange = 100;
inline constexpr std::int64_t kMaxBoostChange = 100;
inline constexpr std::int64_t kMaxLevel = 100000;
inline constexpr std::int64_t kMaxScore = 2147483647;
inline constexpr std::int64_t kMaxAvatar = 998;  // 999 means "no rival" in the rival reply

// A handler of one endpoint, given the stores by the registration.
using StoreHandler = void (*)(BackendStores&, const httplib::Request&, Reply&);

inline EndpointRouter::Handler Bind(BackendStores& stores, StoreHandler handler) {
    return [&stores, handler](const httplib::Request& request, Reply& reply) {
        handler(stores, request, reply);
    };
}

inline std::string ScriptPath(const char* script) {
    return std::string("/games/PZ/PZ_") + script + ".asp";
}

}  // namespace Brisvale::Server
