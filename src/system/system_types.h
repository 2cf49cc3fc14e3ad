// Forward declarations of the system folder's types.
#pragma once

namespace Brisvale::Scripts::System {
class GameBlocker;
class RecordObject;
class RecordReader;
}  // namespace Brisvale::Scripts::System
