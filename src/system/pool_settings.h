// The object pool settings record ("Scriptable/PoolSettings"): one pool per tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brisvale::Scripts::System {

struct PoolSettings {
    static constexpr std::string_view ResourcePath = "Scriptable/PoolSettings";
    static constexpr int SupportedVersion = 1;

    struct Pool {
        std::string templateName;  // the template copied into the pool
        std::string poolName;      // the tag objects are asked for by
        int amount = 0;            // made when the pool is created
        bool canGrow = false;      // more are made when every object is in use
    };

    std::vector<Pool> pools;

    // The stored record; faults are logged and a pool at fault is left out.
    static PoolSettings Load();
};

}  // namespace Brisvale::Scripts::System
