// Identity codes of level records: a process-wide counter, so codes never depend on addresses.
#pragma once

namespace Brisvale::Scripts::Level {

class IdentityCodes {
public:
    // A code no record of this run has had before.
    static int Next();
};

}  // namespace Brisvale::Scripts::Level
