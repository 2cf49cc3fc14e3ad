// The Korean-only marker: an object carrying it hides itself on any device whose language is not Korean.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scripts::QEL {

class KoreanObjectCheck : public Platform::Component {
protected:
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::QEL
