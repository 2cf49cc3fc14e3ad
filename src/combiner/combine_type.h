// The move search's pattern family: line tests or the cross test.
#pragma once

namespace Brisvale::Scripts::System::Combiner {

enum class CombineType { LShape = 0, VShape = 1 };

}  // namespace Brisvale::Scripts::System::Combiner
