// What a rewarded advertisement watched to its end gives.
#pragma once

namespace Brisvale::Scripts::Core {

enum class RewardsType {
    GetLifes = 0,
    GetGems = 1,
    GetGoOn = 2,
    FreeAction = 3,
    GetDaily = 4,
    GetGoAdd = 5,
    FreeItem = 6,
};

}  // namespace Brisvale::Scripts::Core
