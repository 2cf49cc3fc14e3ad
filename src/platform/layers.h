// Named layers: a process-wide table of up to 32 names, each with its layer index.
#pragma once

#include <string>
#include <string_view>

namespace Brisvale::Platform {

// "Default" is 0 and "UI" 5; other names take the free indices from 8 on, in first-use order.
class Layers {
public:
    static constexpr int Count = 32;

    // Assigns an index on first use; when all are taken, logs an error and returns 0.
    static int Get(std::string_view name);
    // -1 when the name has no index yet.
    static int Find(std::string_view name);
    // Empty for an index without a name.
    static const std::string& Name(int layer);
};

}  // namespace Brisvale::Platform
