// The level screen around the board: moves or time, the score with the star bar, the target panel,
// the sub-level markers, the pause button, the words over the board and the score pop-ups.
#include "scenes/level_hud.h"

#include <string>

#include "core/level_manager.h"
#include "gui/level_step.h"
#include "gui/menu_reference.h"
#include "gui/progress_bar_script.h"
#include "localization/localization_manager.h"
#include "platform/button.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"
#include "targets/target_gui.h"
#include "targets/target_gui_group.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Vector2;
using Scripts::Core::LevelManager;
using Scripts::Localization::LocalizationManager;

namespace {

constexpr Platform::Color Ink{0.15f, 0.1f, 0.05f};
constexpr Platform::Color WordColor{1, 0.85f, 0.2f};
// The number of markers built for every level, whatever number of sub-levels it has. The spacing
// in SubLevelMarkers is centred for exactly this count.
constexpr int MaxSubLevels = 5;
constexpr Vector2 BarSize{220, 26};
constexpr int PopupPool = 50;
constexpr float PopupOutline = 2;     // canvas units around the digits
constexpr float OutlineShade = 0.4f;  // an outline is its colour this bright

// Returns the text as a plain string, so a label keeps the wording looked up while the HUD was
// built.
std::string Text(int id, const char* english) {
    return LocalizationManager::GetText(id, english);
}

// Shows the display while the level root is shown: the root is hidden on the map.
class ShownWithLevel : public Platform::Component {
public:
    // Assigned only after AddComponent has returned, so it can still be empty when OnEnable or
    // OnDisable runs; hence the test in both.
    Platform::Ref<GameObject> display;

protected:
    void OnEnable() override {
        if (display) display->SetActive(true);
    }
    void OnDisable() override {
        if (display) display->SetActive(false);
    }
};

// Pinned to the top of the canvas, so landscape and portrait keep it above the board.
GameObject* TopBar(GameObject* canvas) {
    GameObject* bar = CreatePanel(canvas, "TopBar", "ui_panel", {520, 150}, {0, -10});
    Platform::RectTransform& rect = Platform::RectTransform::Of(*bar);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    // Set after the anchors and pivot because it is measured from them: the bar's top edge lies 10
    // units below the canvas's top edge, whatever the canvas height.
    rect.SetAnchoredPosition({0, -10});
    return bar;
}

GameObject* BottomBar(GameObject* canvas) {
    GameObject* bar = GameObject::Create("BottomBar", canvas);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*bar);
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta({520, 90});
    rect.SetAnchoredPosition({0, 165});  // above the in-level boost bar
    return bar;
}

// CreateLabel takes no colour, so this wrapper sets it afterwards, with the dark ink as the
// default for text on the panels.
Platform::Text* Label(GameObject* parent, std::string name, std::string text, int size, Vector2 box,
                      Vector2 position, Platform::Color color = Ink) {
    Platform::Text* label = CreateLabel(parent, std::move(name), std::move(text), size, box, position);
    label->color = color;
    return label;
}

// A horizontally filled image serves as the bar, starting empty, with three star marks on it.
// ProgressBarScript gets the fill image and the marks; the caller places the whole bar.
GameObject* StarBar(GameObject* parent) {
    GameObject* bar = CreatePanel(parent, "ProgressBar", "ui_bar_back", BarSize, {0, 0});
    GameObject* fill = CreatePanel(bar, "Fill", "ui_bar_fill", BarSize, {0, 0});
    auto* fillImage = fill->GetComponent<Platform::Image>();
    fillImage->type = Platform::ImageType::Filled;
    fillImage->fillMethod = Platform::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    auto* script = bar->AddComponent<Scripts::GUI::ProgressBarScript>();
    script->slider = fillImage;
    for (int k = 0; k < 3; ++k) {
        // The third mark is built at the bar's right end, 220 / 2 = 110 units from its centre, and
        // the other two at the centre.
        const Vector2 at{k == 2 ? BarSize.x / 2 : 0, 0};
        GameObject* mark = CreatePanel(bar, "Star" + std::to_string(k + 1), "ui_star_empty", {34, 34}, at);
        CreatePanel(mark, "On", "ui_star", {34, 34}, {0, 0});
        // Stored in star order, star 1 at index 0. The lit picture is the mark's child "On", so
        // the mark itself remains the empty star.
        script->stars[static_cast<size_t>(k)] = mark;
    }
    return bar;
}

// Builds one target entry with its picture, count and hidden check mark, and hands these parts to
// TargetGUI. TargetPanel passes this function to the group as its template, so the entry is placed
// at (0, 0) and its count left blank.
GameObject* TargetEntry(GameObject* parent) {
    GameObject* entry = CreatePanel(parent, "Target", "ui_white", {76, 76}, {0, 0});
    // Zero alpha makes the background invisible while the entry keeps its 76 x 76 box.
    entry->GetComponent<Platform::Image>()->color = {1, 1, 1, 0};
    auto* gui = entry->AddComponent<Scripts::TargetScripts::TargetGUI>();
    GameObject* picture = CreatePanel(entry, "Image", "ui_star", {60, 60}, {0, 8});
    gui->image = picture->GetComponent<Platform::Image>();
    gui->countLabel = Label(entry, "Count", "", 30, {76, 36}, {0, -34});
    gui->countLabel->bold = true;
    GameObject* check = CreatePanel(entry, "Check", "ui_check", {36, 36}, {18, -28});
    check->SetActive(false);
    gui->check = check;
    return entry;
}

GameObject* TargetPanel(GameObject* parent) {
    GameObject* panel = GameObject::Create("Targets", parent);
    Platform::RectTransform::Of(*panel).SetAnchoredPosition({170, 0});
    auto* group = panel->AddComponent<Scripts::TargetScripts::TargetGUIGroup>();
    group->entryTemplate = &TargetEntry;
    group->entrySpacing = 80;
    return panel;
}

void SubLevelMarkers(GameObject* parent) {
    GameObject* steps = GameObject::Create("LevelSteps", parent);
    Platform::RectTransform::Of(*steps);
    auto* markers = steps->AddComponent<Scripts::GUI::LevelStep>();
    for (int i = 0; i < MaxSubLevels; ++i) {
        // Steps of 40 units from -80 to 80 put five markers symmetrically around the centre;
        // another marker count needs another start value.
        const Vector2 at{-80.0f + 40.0f * static_cast<float>(i), 0};
        GameObject* marker =
            CreatePanel(steps, "Step" + std::to_string(i + 1), "ui_star_empty", {30, 30}, at);
        GameObject* lit = CreatePanel(marker, "Current", "ui_star", {30, 30}, {0, 0});
        // The two lists are filled in step, so one index gives both a marker and the lit star on
        // top of it.
        markers->LevelSteps.emplace_back(marker);
        markers->CurrentLevelSteps.emplace_back(lit);
    }
}

// Builds a word hidden and returns its object, so that the level manager can show it when needed.
// All words share one spot above the canvas centre.
Platform::GameObject* Word(GameObject* parent, std::string name, std::string text, int size = 64) {
    Platform::Text* label =
        Label(parent, std::move(name), std::move(text), size, {520, 100}, {0, 60}, WordColor);
    label->bold = true;
    // Without wrapping, a long word at a large size stays on one line instead of breaking at the
    // 520-unit box.
    label->wrap = false;
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

// Gives only the shape of a pop-up. It has no parent, number or colour yet; the colours are in the
// level manager's scoresColors and scoresColorsOutline.
GameObject* PopupTemplate() {
    GameObject* popup = GameObject::Create("ScorePopup");
    Platform::Text* label = popup->AddComponent<Platform::Text>();
    label->bold = true;
    label->alignment = Platform::TextAnchor::MiddleCenter;
    label->outlineWidth = PopupOutline;
    Platform::RectTransform::Of(*popup).SetSizeDelta({160, 60});
    return popup;
}

void PauseButton(GameObject* bottom) {
    Platform::Button* pause = CreateButton(bottom, "Pause", "", "ui_pause", {70, 70}, {-210, 0});
    // The menu reference and the game state are read at the click, so the button opens the pause
    // window only during play and does nothing in any other state.
    Platform::SubscriptionKeeper::Keep(*pause->gameObject(), pause->onClick.Subscribe([] {
        const auto* menus = Scripts::GUI::MenuReference::THIS.get();
        if (menus && LevelManager::GetGameStatus() == Scripts::Core::GameState::Playing)
            menus->OpenWindow(menus->PlayPause, "PlayPause");
    }));
}

}  // namespace

// Builds the HUD canvas and stores its parts in the level manager: the moves label, the words, the
// score pop-up setup. Level should already be set, since the canvas is tied to it at the end, and
// localization must be running for the texts.
void CreateLevelHud(LevelManager& levelManager) {
    GameObject* canvas = CreateCanvas("CanvasLevel", 5);
    GameObject* top = TopBar(canvas);
    // The counters get no text here, unlike the score caption below, whose wording is fixed.
    CreateCounter(top, "LimitCaption", 24, {130, 34}, {-190, 45}, Ink);
    Platform::Text* limit = CreateCounter(top, "Limit", 44, {170, 70}, {-180, -15}, Ink);
    limit->bold = true;
    limit->wrap = false;
    levelManager.movesTransform = limit->gameObject();
    Label(top, "ScoreCaption", Text(602, "Score"), 24, {200, 34}, {-20, 45});
    Platform::Text* score = CreateCounter(top, "Score", 40, {200, 50}, {-20, 5}, Ink);
    score->bold = true;
    Platform::RectTransform::Of(*StarBar(top)).SetAnchoredPosition({-20, -45});
    TargetPanel(top);
    GameObject* bottom = BottomBar(canvas);
    SubLevelMarkers(bottom);
    PauseButton(bottom);

    levelManager.CompleteWord = Word(canvas, "CompleteWord", Text(645, "Complete!"), 80);
    levelManager.FailedWord = Word(canvas, "FailedWord", Text(646, "Oh no!"), 80);
    levelManager.NoMoreMatches = Word(canvas, "NoMoreMatches", Text(647, "No more matches"), 56);
    const std::string combos[] = {Text(641, "Good!"), Text(642, "Great!"), Text(643, "Excellent!"),
                                  Text(644, "Amazing!")};
    // The loop runs over gratzWords, not over combos, so that array must not have more than the
    // four entries listed above.
    for (size_t i = 0; i < levelManager.gratzWords.size(); ++i)
        levelManager.gratzWords[i] = Word(canvas, "gratzWord" + std::to_string(i + 1), combos[i], 72);
    levelManager.tapToSkip = Word(canvas, "tapToSkip", Text(649, "Tap to skip"), 36);
    // Word puts everything at y = 60; the skip hint is moved far below so that it does not cover
    // the word shown there.
    Platform::RectTransform::Of(*levelManager.tapToSkip).SetAnchoredPosition({0, -300});

    levelManager.ScoreTargetPosition = {score->gameObject(), top};
    levelManager.showPopupScores = true;
    levelManager.popupScore = &PopupTemplate;
    levelManager.scoresColors = {
        {0.95f, 0.25f, 0.25f}, {1, 0.85f, 0.2f}, {0.3f, 0.85f, 0.35f}, {0.3f, 0.6f, 1}, {0.75f, 0.4f, 0.95f},
        {1, 0.6f, 0.2f},       {1, 1, 1}};
    // Each colour's outline is a dark shade of it, so a pop-up reads on light and dark cells alike.
    levelManager.scoresColorsOutline.clear();
    // Cleared and refilled in the same order, so that a colour and its outline share an index. The
    // yellow {1, 0.85, 0.2} gives the outline {0.4, 0.34, 0.08}, with alpha kept at 1.
    for (const Platform::Color& color : levelManager.scoresColors)
        levelManager.scoresColorsOutline.push_back(
            {color.r * OutlineShade, color.g * OutlineShade, color.b * OutlineShade, 1});
    levelManager._showScoreMaxNum = PopupPool;
    // A canvas of its own, so the pop-ups are not hidden together with the level canvas below.
    CreateCanvas("CanvasScore", 6);
    // Takes no arguments, so the template, colours and pool size have to be in the level manager's
    // fields before this call.
    levelManager.CreateShowScore();

    // The canvas starts hidden and from then on follows the level root: enabling Level shows it,
    // disabling Level hides it.
    canvas->SetActive(false);
    if (levelManager.Level) levelManager.Level->AddComponent<ShownWithLevel>()->display = canvas;
}

}  // namespace Brisvale::Scenes
