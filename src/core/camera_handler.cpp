// The camera framing of the fields for the screen's orientation.
#include "core/camera_handler.h"

#include "platform/screen.h"

namespace Brisvale::Scripts::Core {

const CameraHandler::Framing& CameraHandler::Current() const {
    return Platform::Screen::orientation() == Platform::ScreenOrientation::Landscape ? landscape : portrait;
}

}  // namespace Brisvale::Scripts::Core
