// The kind of machine the game runs on, set by the driver that starts it.
#pragma once

namespace Brisvale::Platform {

enum class RuntimePlatform { Desktop, Android, Headless };

}  // namespace Brisvale::Platform
