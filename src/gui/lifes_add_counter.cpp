// The life refill clock and its label.
#include "gui/lifes_add_counter.h"

#include <cmath>
#include <cstdio>

#include "core/init_script.h"
#include "localization/localization_manager.h"
#include "platform/text.h"
#include "platform/time.h"
#include "system/server_time.h"

namespace Brisvale::Scripts::GUI {

using Core::InitScript;

namespace {

// A life is given once the timer is within this many seconds of running out.
constexpr float LifeDueMargin = 1;

// A scene without a server time component counts as known; with one, the clock waits until its
// date has arrived.
bool ServerTimeKnown() {
    return !System::ServerTime::THIS || System::ServerTime::THIS->dateReceived;
}

}  // namespace

// The length of one life's refill is copied once here; both the catch-up and the countdown work
// from this copy.
void LIFESAddCounter::Start() {
    if (InitScript::Instance) TotalTimeForRestLife = InitScript::Instance->TotalTimeForRestLife();
}

// Clearing the flag makes the next Update below the cap catch up on the elapsed time before it
// counts frames again.
void LIFESAddCounter::OnEnable() {
    startTimer = false;
}

// The argument is ignored, so pausing and resuming both lead to a new catch-up.
void LIFESAddCounter::OnApplicationPause(bool) {
    startTimer = false;
}

void LIFESAddCounter::Update() {
    InitScript* player = InitScript::Instance.get();
    if (!player) return;
    // One step runs per frame: at the cap the clock stops, below it the catch-up comes first, and
    // frame time is counted only from the frame after a successful one.
    if (InitScript::lifes() >= player->CapOfLife) {
        wasFull = true;
        startTimer = false;
    } else if (!startTimer && ServerTimeKnown()) {
        startTimer = CheckPassedTime();
    } else if (startTimer) {
        TimeCount(Platform::Time::deltaTime());
    }
    ShowLabel();
}

bool LIFESAddCounter::CheckPassedTime() {
    InitScript* player = InitScript::Instance.get();
    if (!player) return false;
    float passed = InitScript::ConsumeElapsed(InitScript::DateOfExit);
    // Time spent at the cap earns nothing, so the first catch-up after losing a life starts from
    // zero and the new life takes its full time.
    if (wasFull) {
        passed = 0;
        wasFull = false;
    }
    // Compares the time away with what all missing lives need. At 1800 seconds a life and 2 of 5
    // lives, that is 5400: more than this refills everything, anything up to it goes through
    // TimeCount.
    if (passed > TotalTimeForRestLife * static_cast<float>(player->CapOfLife - InitScript::lifes())) {
        player->RestoreLifes();
        InitScript::RestLifeTimer = 0;
        return false;
    }
    TimeCount(passed);
    return true;
}

void LIFESAddCounter::TimeCount(float tick) {
    InitScript* player = InitScript::Instance.get();
    if (!player) return;
    // A timer at 0 or below means no countdown is under way, so a full one is set before the tick
    // is taken off.
    if (InitScript::RestLifeTimer <= 0) InitScript::RestLifeTimer = TotalTimeForRestLife;
    InitScript::RestLifeTimer -= tick;
    // With 1.5 seconds left, a tick of 0.6 leaves 0.9, which is within the margin: the life is
    // given and the timer goes back to its full length.
    if (InitScript::RestLifeTimer <= LifeDueMargin && InitScript::lifes() < player->CapOfLife) {
        player->AddLife(1);
        InitScript::RestLifeTimer = TotalTimeForRestLife;
    }
}

// Without hours the minutes may pass 59: 3725 seconds give "62:05", or "01:02:05" with hours.
// Negative times show as zero.
std::string LIFESAddCounter::FormatTime(float seconds, bool withHours) {
    const int whole = std::max(0, static_cast<int>(std::floor(seconds)));
    char text[32];
    if (withHours)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void LIFESAddCounter::ShowLabel() {
    // Update has already returned when there is no player, so it isn't tested again here.
    InitScript* player = InitScript::Instance.get();
    if (!label || !label->gameObject()->activeInHierarchy()) return;
    const bool full = InitScript::lifes() >= player->CapOfLife;
    // Only a change of the shown second is written: a steady frame builds no text.
    const int seconds = full ? -2 : static_cast<int>(std::floor(InitScript::RestLifeTimer));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    label->text = full ? Localization::LocalizationManager::GetText(38, "MAX")
                       : FormatTime(static_cast<float>(InitScript::RestLifeTimer),
                                    player->TotalTimeForRestLifeHours > 0);
}

}  // namespace Brisvale::Scripts::GUI
