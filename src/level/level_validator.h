// The level validator behind `brisvale-level`: checks level files, level stores, target lists and the
// target catalogue, and prints every fault as `FILE: JSON-PATH: message`.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "targets/target_editor_scriptable.h"

namespace Brisvale::Scripts::Level {

class LevelValidator {
public:
    // `args` without the program name. Exit status: 0 every file is good, 1 some file is broken, 2 bad
    // usage (a usage line goes to `err`).
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The faults of the file at `file`, which is read from that path; what it holds is told by its name
    // (TargetEditorScriptable*, TargetLevel*, LevelScriptable*, else a level file).
    static std::vector<std::string> Validate(
        const std::string& file,
        const std::shared_ptr<const TargetScripts::TargetSystem::TargetEditorScriptable>& catalogue);
};

}  // namespace Brisvale::Scripts::Level
