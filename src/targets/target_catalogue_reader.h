// Reads the target catalogue from its stored JSON form.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "system/record_reader.h"
#include "targets/target_editor_scriptable.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

class TargetCatalogueReader {
public:
    static constexpr int SupportedVersion = 1;
    static constexpr std::string_view ResourcePath = "Levels/TargetEditorScriptable";

    // Null when the document has faults; they are recorded in `reader`.
    static std::shared_ptr<const TargetEditorScriptable> Read(const nlohmann::json& document,
                                                              System::RecordReader& reader);

    // The stored catalogue; a missing or broken one is logged and yields null.
    static std::shared_ptr<const TargetEditorScriptable> LoadResource();
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
