// Target logic of levels won by score stars; the counters carry all of it.
#pragma once

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class Stars : public Target {};

}  // namespace Brisvale::Scripts::TargetScripts
