// Forward declarations of the desktop layer's types.
#pragma once

namespace Brisvale::Platform {
class SdlAudioOutput;
class SdlFontSet;
class SdlRenderer;
}  // namespace Brisvale::Platform
