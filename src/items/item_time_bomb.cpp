// The time bomb piece: a countdown of moves shown on it; the level is lost when any bomb reaches 0.
#include "items/item_time_bomb.h"

#include <string>

#include "blocks/square.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/bomb_failed_animation.h"
#include "items/special_effects.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/assert.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/tween.h"

namespace Brisvale::Scripts::Items {

using Core::GameState;
using Core::LevelManager;

namespace {

// Counts the player's turns down on each bomb and shows what is left. OnEnable takes the starting
// count while the board is being prepared and subscribes to the turn's end; OnDisable undoes the
// subscription and the pulse. Each turn OnTurnEnd lowers the count, starts the warning at 3 and
// stops it at 0. The constructor and destructor keep the shared list of bombs, while AddMovesToAll
// works only on those standing on the board.
constexpr int WarningAt = 3;  // moves left when the label turns red
constexpr float PulseScale = 1.1f;
constexpr float PulseHalfCycle = 0.2f;  // seconds
constexpr int BombImageOrder = 4;
constexpr float FailSpeed = 10;  // units per second the failing bomb's growth is paced by
const Platform::Color LabelGrey{73 / 255.f, 73 / 255.f, 73 / 255.f, 1};
const Platform::Color LabelRed{0.85f, 0.1f, 0.1f, 1};

// Each bomb leaves it when destroyed, so it needs no reset between games; never freed, so bombs of an
// engine that outlives the program's statics can still leave it.
std::vector<itemTimeBomb*>& ExistingBombs() {
    static auto* bombs = new std::vector<itemTimeBomb*>;
    return *bombs;
}

}  // namespace

itemTimeBomb::itemTimeBomb() {
    ExistingBombs().push_back(this);
}

itemTimeBomb::~itemTimeBomb() {
    // The list holds bare pointers, so a bomb has to leave it before its memory goes.
    std::erase(ExistingBombs(), this);
}

const std::vector<itemTimeBomb*>& itemTimeBomb::Existing() {
    return ExistingBombs();
}

void itemTimeBomb::OnEnable() {
    // Only a bomb enabled during preparation takes the field's count; one enabled later keeps the
    // timer it has.
    if (LevelManager::GetGameStatus() == GameState::PrepareGame) {
        const Level::FieldBoard* board = LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
        if (board && board->fieldData) timer = startTimer = board->fieldData->bombTimer;
    }
    // The test keeps one subscription per bomb; a second would take two moves off for one turn.
    if (!turnEnd) turnEnd = LevelManager::OnTurnEnd.Subscribe([this] { OnTurnEnd(); });
    if (timerLabel) {
        timerLabel->color = LabelGrey;
        // ExlodeAnimation hides the label, so a bomb used again has to show it here.
        timerLabel->gameObject()->SetActive(true);
    }
    if (sprite)
        if (auto* image = sprite->GetComponent<Platform::SpriteRenderer>())
            image->sortingOrder = BombImageOrder;
    ItemSimple::OnEnable();
    UpdateTimer();
}

void itemTimeBomb::OnDisable() {
    turnEnd.Unsubscribe();
    StopWarning();
}

void itemTimeBomb::OnTurnEnd() {
    // A bomb at 0 stays there and does not go negative on later turns.
    if (timer <= 0) return;
    --timer;
    // Equality starts the warning once on the way down: 4 to 3 triggers it, 3 to 2 does not.
    if (timer == WarningAt) Warning();
    if (timer <= 0) {
        StopWarning();
        timer = 0;
    }
    UpdateTimer();
}

void itemTimeBomb::Warning() {
    if (timerLabel) timerLabel->color = LabelRed;
    // A running pulse is left alone, since reading the scale in the middle of it would save an
    // enlarged size as the resting one.
    if (pulse.IsActive()) return;
    Platform::Transform& image = sprite ? sprite->transform() : transform();
    _mySclae = image.localScale();
    // From a resting scale of 1 the bomb grows to 1.1 in 0.2 s and shrinks back in the next 0.2 s,
    // repeating until StopWarning kills the tween.
    pulse = Platform::Tween::Scale(image, _mySclae * PulseScale, PulseHalfCycle)
                .SetLoops(-1, Platform::LoopType::Yoyo);
    GUI::SoundBase::Play("timeOut");
}

void itemTimeBomb::StopWarning() {
    // The saved scale belongs to a running pulse, so without one there is nothing to put back.
    if (!pulse.IsActive()) return;
    pulse.Kill();
    (sprite ? sprite->transform() : transform()).SetLocalScale(_mySclae);
}

void itemTimeBomb::UpdateTimer() {
    if (timerLabel) timerLabel->text = std::to_string(timer);
    // Brings the label back to grey after added moves: 0 plus 5 shows a grey 5, while a count of 3
    // or less keeps its colour.
    if (timerLabel && timer > WarningAt) timerLabel->color = LabelGrey;
}

void itemTimeBomb::Destroy(Item* item1, Item*) {
    Item* bomb = item1 ? item1 : this;
    if (bomb->square) bomb->square->DestroyBlock(false);
    GUI::SoundBase::Play("explosion");
    // The effect is placed before the piece is removed because it takes the piece's position.
    SpecialEffects::PlaceEffect("ExplosionAround", bomb->transform().position());
    bomb->DestroyBehaviour();
}

void itemTimeBomb::ExlodeAnimation(bool hide, std::function<void()> callback) {
    if (Level::LevelData::THIS) Level::LevelData::THIS->limit = 0;
    // The animator is switched off so that it does not drive the bomb while the failure animation
    // does.
    if (anim) anim->SetEnabled(false);
    if (timerLabel) timerLabel->gameObject()->SetActive(false);
    StopWarning();
    // The animation runs on an object of its own, which is destroyed after the finishing call has
    // been made.
    Platform::GameObject* player = Platform::GameObject::Create("BombFailedAnimation");
    auto* animation = player->AddComponent<BombFailedAnimation>();
    animation->obj = gameObject();
    std::function<void()> done = callback ? std::move(callback) : OnExlodeAnimationFinished;
    animation->BombFailed(Platform::Vector3::zero(), FailSpeed, hide, [player, done] {
        if (done) done();
        Platform::Object::Destroy(player);
    });
}

void itemTimeBomb::AddMovesToAll(int moves) {
    const Level::FieldBoard* board = LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
    if (!BV_EXPECT(board, "a continue is bought during level play, on the board in play")) return;
    // Walks the board's pieces rather than Existing(), which also holds bombs that are not in
    // play.
    for (const auto& piece : board->GetItems())
        if (auto* bomb = dynamic_cast<itemTimeBomb*>(piece.get())) {
            bomb->timer += moves;
            bomb->UpdateTimer();
        }
}

}  // namespace Brisvale::Scripts::Items
