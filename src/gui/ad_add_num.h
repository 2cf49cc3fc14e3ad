// The notice of extra moves or seconds earned by an advertisement before the level; it also uses up
// that earning, so it must be enabled only after the level start has read it.
#pragma once

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class ADAddNum : public Platform::Component {
public:
    Platform::Ref<Platform::Image> AddNumImg;
    Platform::Ref<Platform::Text> AddNumTxt;

protected:
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::GUI
