// Forward declarations of the headless game's types.
#pragma once

namespace Brisvale::Headless {
class HeadlessGame;
}  // namespace Brisvale::Headless
