// The title screen's cross-promotion banner: one of the maker's other games, picked at random, whose
// button opens its store page.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::QEL {

class SelfAD : public Platform::Component {
public:
    // Sprite names and store links, index for index (configuration).
    std::vector<std::string> MySelfADImg;
    std::vector<std::string> MySelfADURL;
    // The promoted titles' names; not shown.
    std::vector<std::string> MySelfADName;
    Platform::Ref<Platform::GameObject> AD;
    Platform::Ref<Platform::Image> ADImg;
    int _selectADIndex = 0;
    std::string _url;

    // Opens the banner's link and picks another.
    void Button_Click();

protected:
    void Start() override;

private:
    void Pick();
};

}  // namespace Brisvale::Scripts::QEL
