// Target logic of levels that clear sugar blocks; the counters carry all of it.
#pragma once

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class SugarSquare : public Target {};

}  // namespace Brisvale::Scripts::TargetScripts
