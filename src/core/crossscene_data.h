// Values that outlive a scene load: what the map should do next and counts over the whole run.
#pragma once

#include <string>

namespace Brisvale::Scripts::Core {

class CrosssceneData {
public:
    static inline bool openNextLevel = false;
    static inline bool win = false;
    static inline int passLevelCounter = 0;  // levels started since launch
    static inline int totalLevels = 0;
    static inline std::string selectedLanguage;
    static inline bool isMissionLevelOpen = false;
};

}  // namespace Brisvale::Scripts::Core
