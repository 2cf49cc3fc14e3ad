// Identity codes of level records.
#include "level/identity_codes.h"

#include <atomic>

namespace Brisvale::Scripts::Level {

namespace {
std::atomic<int> lastCode{0};
}  // namespace

int IdentityCodes::Next() {
    return ++lastCode;
}

}  // namespace Brisvale::Scripts::Level
