// The pattern family and forward declarations of the combiner folder's types.
#pragma once

#include "combiner/combine_type.h"

namespace Brisvale::Scripts::System::Combiner {
class Combine;
class CombineManager;
}  // namespace Brisvale::Scripts::System::Combiner
