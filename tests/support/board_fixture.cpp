// Test fixture for the board: each test plays one headless game, on levels written inline.
#include "support/board_fixture.h"

namespace Brisvale::Tests {

BoardFixture::BoardFixture() {
    OwnResources();
}

std::string BoardFixture::LevelJson(std::string_view field, int colorLimit, std::string_view extra) {
    return R"({"version": 1, "limitType": "MOVES", "limit": 50, "colorLimit": )" +
           std::to_string(colorLimit) + R"(, "stars": [100000, 200000, 300000], )" + std::string(extra) +
           R"( "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
           "fields": [{)" +
           std::string(field) + "}]}";
}

}  // namespace Brisvale::Tests
