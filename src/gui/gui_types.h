// Forward declarations of the interface folder's types.
#pragma once

namespace Brisvale::Scripts::GUI {
class BoostIcon;
class LIFESAddCounter;
class MenuReference;
}  // namespace Brisvale::Scripts::GUI
