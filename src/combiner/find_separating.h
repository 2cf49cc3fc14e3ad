// The separation mode the local match search accepts; it does not change what the search finds.
#pragma once

namespace Brisvale::Scripts::System::Combiner {

enum class FindSeparating { NONE = 0, HORIZONTAL = 1, VERTICAL = 2 };

}  // namespace Brisvale::Scripts::System::Combiner
