// The store wrapper: the products of the gem shop and the hand-over of completed purchases.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scripts::AdsEvents {

class StoreInAppsIntegration : public Platform::Component {};

}  // namespace Brisvale::Scripts::AdsEvents
