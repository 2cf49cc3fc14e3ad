// The effect of a touch boost (area or simple explosion) placed at a touched piece; it acts on the
// piece's cell when its animation ends.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Blocks {
class Square;
}

namespace Brisvale::Scripts::GUI {

class BoostAnimation : public Platform::Component {
public:
    Platform::Ref<Blocks::Square> square;
};

}  // namespace Brisvale::Scripts::GUI
