// A scene as game code sees it: its name.
#pragma once

#include <string>

namespace Brisvale::Platform {

struct Scene {
    // Empty before the first scene has loaded.
    std::string name;

    bool IsValid() const { return !name.empty(); }
};

}  // namespace Brisvale::Platform
