// One level description and the working copy that level play uses.
#include "level/level_data.h"

#include <algorithm>

#include "core/preference_keys.h"
#include "level/cell_index.h"
#include "level/identity_codes.h"
#include "level/level_file_reader.h"
#include "platform/debug_log.h"
#include "targets/target.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Scripts::Level {

using Platform::Debug;
using TargetScripts::Target;
using TargetScripts::TargetSystem::SetCount;
using TargetScripts::TargetSystem::TargetCatalogueReader;

// Holds a level record and makes the working copy that play changes. DeepCopy duplicates the
// fields, sub-targets and counters and creates the target logic object, and DeepCopyForPlay also
// publishes the result in THIS. InitTargetObjects comes after that: it turns the level's target
// list into TargetCounters and then initialises the logic object. The target queries read those
// counters, while the size and cell methods work on the field chosen by currentSublevelIndex.
std::shared_ptr<LevelData> LevelData::THIS;

LevelData::LevelData(int currentLevel)
    : Name("Level " + std::to_string(currentLevel)),
      levelNum(currentLevel),
      hashCode(IdentityCodes::Next()) {}

std::shared_ptr<LevelData> LevelData::Create(int currentLevel) {
    auto level = std::make_shared<LevelData>(currentLevel);
    // Set before the catalogue is loaded, so the new record is current and is returned even when
    // that load fails.
    THIS = level;
    level->LoadTargetObject();
    return level;
}

int LevelData::maxRows() const {
    auto field = GetField();
    return field ? field->maxRows : 0;
}

int LevelData::maxCols() const {
    auto field = GetField();
    return field ? field->maxCols : 0;
}

void LevelData::SetMaxRows(int rows) {
    if (auto field = GetField()) field->maxRows = rows;
}

void LevelData::SetMaxCols(int cols) {
    if (auto field = GetField()) field->maxCols = cols;
}

std::shared_ptr<FieldData> LevelData::GetField() const {
    if (currentSublevelIndex >= 0 && currentSublevelIndex < static_cast<int>(fields.size()))
        return fields[currentSublevelIndex];
    Debug::LogError(Name + ": no field " + std::to_string(currentSublevelIndex) + " (the level has " +
                    std::to_string(fields.size()) + ")");
    return nullptr;
}

std::shared_ptr<FieldData> LevelData::GetField(int index) {
    if (index < 0 || index >= static_cast<int>(fields.size())) {
        Debug::LogError(Name + ": no field " + std::to_string(index) + " (the level has " +
                        std::to_string(fields.size()) + ")");
        return nullptr;
    }
    // From here on maxRows, maxCols, their setters and GetBlock work on this field.
    currentSublevelIndex = index;
    return fields[index];
}

SquareBlocks* LevelData::GetBlock(int row, int col) {
    auto field = GetField();
    if (!field) return nullptr;
    std::size_t index = CellIndex(col, row, field->maxCols);
    // The column needs its own test because cells are stored row by row: with 9 columns, column 9
    // of row 0 would otherwise land on element 9, the first cell of row 1.
    if (row < 0 || col < 0 || col >= field->maxCols || index >= field->levelSquares.size()) {
        Debug::LogError(Name + ": no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
        return nullptr;
    }
    // Points into the field's own vector, so the pointer lasts only until levelSquares is resized
    // or replaced.
    return &field->levelSquares[index];
}

SquareBlocks* LevelData::GetBlock(Platform::Vector2Int position) {
    return GetBlock(position.y, position.x);
}

std::shared_ptr<FieldData> LevelData::AddNewField() {
    // The new field does not become current; GetField(index) selects it.
    fields.push_back(std::make_shared<FieldData>());
    return fields.back();
}

void LevelData::RemoveField() {
    if (!fields.empty()) fields.pop_back();
}

std::shared_ptr<LevelData> LevelData::DeepCopy(int level) {
    auto catalogue = TargetCatalogueReader::LoadResource();
    return catalogue ? DeepCopy(level, std::move(catalogue)) : nullptr;
}

std::shared_ptr<LevelData> LevelData::DeepCopy(int level, Catalogue catalogue) {
    if (!catalogue) {
        Debug::LogError(Name + ": copied without a target catalogue");
        return nullptr;
    }
    // This record takes the catalogue first, so that the copy made next inherits it and the target
    // lookup below searches the new entries.
    UseCatalogue(std::move(catalogue));
    // The copy constructor is private, which rules out make_shared. It copies pointers, so at this
    // point both records share their fields, sub-targets and counters; the loops below replace
    // them one by one.
    std::shared_ptr<LevelData> copy(new LevelData(*this));
    copy->levelNum = level;
    copy->hashCode = IdentityCodes::Next();
    copy->Name = "Level " + std::to_string(level);
    for (auto& field : copy->fields) field = field->DeepCopy();

    if (!targetEditorArray.empty()) {
        std::string_view name = target ? std::string_view(target->name) : std::string_view();
        // The target is looked up again by name, so the copy refers to the entry of the catalogue
        // just given. A level without a target searches for an empty name.
        auto entry = std::find_if(targetEditorArray.begin(), targetEditorArray.end(),
                                  [&](const auto& container) { return container->name == name; });
        copy->target = entry == targetEditorArray.end() ? nullptr : *entry;
    } else if (target) {
        // With no entries in the catalogue, the level's own target is duplicated instead.
        copy->target = std::make_shared<const TargetContainer>(target->DeepCopy());
    }
    if (!copy->target) {
        Debug::LogError(Name + ": the target \"" + std::string(target ? target->name : "") +
                        "\" is not in the target catalogue");
        return nullptr;
    }
    for (auto& sub : copy->subTargetsContainers) sub = sub->DeepCopy();
    for (auto& counter : copy->TargetCounters) counter = std::make_shared<TargetCounter>(*counter);

    // Replaces the pointer inherited from the source, so that the two levels do not share one
    // logic object. The target's name selects the kind.
    copy->targetObject = Target::Create(copy->target->name);
    if (!copy->targetObject) {
        Debug::LogError(Name + ": the target \"" + copy->target->name + "\" names no target logic kind");
        return nullptr;
    }
    return copy;
}

std::shared_ptr<LevelData> LevelData::DeepCopyForPlay(int level, Catalogue catalogue) {
    auto copy = DeepCopy(level, std::move(catalogue));
    // On failure THIS keeps the level it had.
    if (copy) THIS = copy;
    return copy;
}

void LevelData::CheckLayers() {
    for (auto& field : fields) field->ConvertToLayered();
}

bool LevelData::LoadTargetObject() {
    auto catalogue = TargetCatalogueReader::LoadResource();
    if (!catalogue) return false;
    UseCatalogue(std::move(catalogue));
    return true;
}

void LevelData::UseCatalogue(Catalogue catalogue) {
    // The list must be copied before the catalogue is moved from on the next line; in the other
    // order it would always come out empty. A null catalogue clears both members.
    targetEditorArray = catalogue ? catalogue->targets : decltype(targetEditorArray){};
    targetEditorObject = std::move(catalogue);
}

bool LevelData::InitTargetObjects(bool forPlay) {
    if (forPlay) {
        // A list stored with the level wins over the separate file.
        auto targetList = levelTargets;
        if (!targetList) {
            std::string path = Core::Read(Core::PreferenceKeys::MissionLevel) + "Levels/" +
                               LevelFileReader::TargetListFile(levelNum);
            bool missing = false;
            auto read = LevelFileReader::LoadResource(path, targetEditorObject, levelNum,
                                                      &LevelFileReader::ReadTargetLevel, missing);
            if (missing) Debug::LogError(path + ": " + LevelFileReader::MissingTargetList(levelNum));
            // Leaves before the counters are cleared, so a failed read keeps the old ones.
            if (!read) return false;
            targetList = std::make_shared<const TargetScripts::TargetSystem::TargetLevel>(std::move(*read));
        }
        // Starting again would otherwise append a second set of counters.
        TargetCounters.clear();
        // Inside this loop `targetObject` is the list entry and hides the member of the same name,
        // which is used again after the counters are built.
        for (const auto& targetObject : targetList->targets) {
            auto container = targetObject.targetType.GetTarget();
            if (!container) {
                Debug::LogError(Name + ": target type " + std::to_string(targetObject.targetType.type) +
                                " is not in the target catalogue");
                return false;
            }
            std::vector<std::string> icons;
            icons.reserve(targetObject.sprites.size());
            for (const auto& sprite : targetObject.sprites) icons.push_back(sprite.icon);
            TargetCounters.push_back(std::make_shared<TargetCounter>(
                container->templates.empty() ? std::string() : container->templates.front(),
                targetObject.CountDrawer.count, std::move(icons), -1, container,
                targetObject.NotFinishUntilMoveOut, targetObject, *this));
        }
        // A manually counted target of 0 is dropped; one with another setCount stays even at 0, so
        // a count taken from the level is not lost here.
        std::erase_if(TargetCounters, [](const auto& counter) {
            return counter->targetLevel->setCount == SetCount::Manually && counter->count == 0;
        });
    }
    // DeepCopy creates this object; a record straight from the constructor or Create has none.
    if (!targetObject) {
        Debug::LogError(Name + ": no target logic object to initialise");
        return false;
    }
    targetObject->subTargetContainers = subTargetsContainers;
    if (!targetObject->subTargetContainers.empty())
        targetObject->InitTarget(*this);
    else
        Debug::LogError("set " + (target ? target->name : std::string()) + " more than 0");
    return true;
}

bool LevelData::IsTotalTargetReached() const {
    // With no counters all_of gives true, so a level without counters counts as reached.
    return std::all_of(TargetCounters.begin(), TargetCounters.end(),
                       [](const auto& counter) { return counter->IsTotalTargetReached(); });
}

bool LevelData::IsTargetReachedSublevel() const {
    return std::all_of(TargetCounters.begin(), TargetCounters.end(),
                       [](const auto& counter) { return counter->IsTargetReachedSublevel(); });
}

bool LevelData::WaitForMoveOut() const {
    // One such counter is enough to make the whole level wait.
    return std::any_of(TargetCounters.begin(), TargetCounters.end(),
                       [](const auto& counter) { return counter->NotFinishUntilMoveOut; });
}

std::vector<std::shared_ptr<LevelData::TargetCounter>> LevelData::GetTargetContainersForUI() const {
    std::vector<std::shared_ptr<TargetCounter>> shown;
    for (const auto& counter : TargetCounters)
        if (TargetCounters.size() < 2 || !counter->IsTargetStars()) shown.push_back(counter);
    // Sorts the local list and leaves TargetCounters in its order. Equal counts keep their
    // relative order: 5, 2, 5 becomes 2, 5, 5 with the first 5 still ahead of the second.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->count < b->count; });
    return shown;
}

std::vector<std::string> LevelData::GetTargetSprites() const {
    std::vector<std::string> sprites;
    // Follows the display order, but counters without an extraObject are skipped, so positions
    // need not match those of GetTargetContainersForUI.
    for (const auto& counter : GetTargetContainersForUI())
        if (!counter->extraObject.empty()) sprites.push_back(counter->extraObject);
    return sprites;
}

std::vector<std::shared_ptr<LevelData::TargetCounter>> LevelData::GetTargetsByAction(
    CollectingTypes action) const {
    std::vector<std::shared_ptr<TargetCounter>> counters;
    for (const auto& counter : TargetCounters)
        if (counter->collectingAction == action) counters.push_back(counter);
    return counters;
}

std::shared_ptr<const LevelData::TargetContainer> LevelData::GetFirstTarget(bool skipStars) const {
    // First means the order of the target list; null comes back when there are no counters, or
    // when stars are skipped and nothing else is there.
    for (const auto& counter : TargetCounters)
        if (!skipStars || !counter->IsTargetStars()) return counter->targetLevel;
    return nullptr;
}

bool LevelData::IsTargetByNameExist(std::string_view name) const {
    return std::any_of(TargetCounters.begin(), TargetCounters.end(),
                       [&](const auto& counter) { return counter->GetTargetName() == name; });
}

bool LevelData::IsTargetByActionExist(CollectingTypes action) const {
    return std::any_of(TargetCounters.begin(), TargetCounters.end(), [&](const auto& counter) {
        // Reads the action from the catalogue entry, whereas GetTargetsByAction compares the
        // counter's own collectingAction; a counter without an entry does not match.
        return counter->targetLevel && counter->targetLevel->collectAction == action;
    });
}

bool LevelData::SetItemTarget(std::string_view itemTag) const {
    return std::any_of(TargetCounters.begin(), TargetCounters.end(), [&](const auto& counter) {
        // A counter whose template is empty never matches, not even an empty tag, and one already
        // down to 0 marks no further pieces.
        return !counter->targetTemplate.empty() && counter->count >= 1 && counter->targetTemplate == itemTag;
    });
}

bool LevelData::SetSquareTarget(Blocks::SquareTypes type) {
    auto counter = std::find_if(TargetCounters.begin(), TargetCounters.end(), [&](const auto& c) {
        // The count plays no part here, unlike in SetItemTarget, so a counter that stands at 0 is
        // raised again.
        return c->targetTemplate == Blocks::SquareTypeName(type);
    });
    if (counter == TargetCounters.end()) return false;
    (*counter)->changeCount(1);
    return true;
}

std::string LevelData::GetSaveString() const {
    std::string save;
    // Counts 3 and 0 give "3/0/"; without sub-targets the string is empty.
    for (const auto& sub : subTargetsContainers) save += std::to_string(sub->count) + "/";
    return save;
}

}  // namespace Brisvale::Scripts::Level
