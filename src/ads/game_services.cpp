// The game-services platform as the game sees it, with the local provider that stands in for it.
#include "ads/game_services.h"

#include <cstdlib>

#include "platform/debug_log.h"

namespace Brisvale::Scripts::AdsEvents {

namespace {

// Keeps the whole sign-in state in one process-wide record that the static GameServices methods
// read and change. SignIn decides the outcome from the refusal flag, and the id and name are
// handed out only while signed in.
struct LocalProvider {
    std::string id;
    std::string name;
    bool refused = false;
    bool signedIn = false;
};

// USER is tried before LOGNAME, and an empty value is passed over like a missing one.
std::string LoginName() {
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "player";
}

LocalProvider& Provider() {
    static LocalProvider provider{"local-" + LoginName(), LoginName()};
    return provider;
}

}  // namespace

void GameServices::UseLocalPlayer(std::string id, std::string name) {
    Provider().id = std::move(id);
    Provider().name = std::move(name);
}

// Takes effect at the next SignIn; a player already signed in stays so until then.
void GameServices::SetSignInRefused(bool refused) {
    Provider().refused = refused;
}

void GameServices::Reset() {
    Provider() = LocalProvider{"local-" + LoginName(), LoginName()};
}

void GameServices::SignIn(const std::function<void(bool signedIn)>& done) {
    LocalProvider& provider = Provider();
    // Stored before the callback runs, so `done` can already ask for the player's id. A refused
    // attempt also signs out an earlier player.
    provider.signedIn = !provider.refused;
    Platform::Debug::Log(provider.signedIn
                             ? "Game services: signed in locally as " + provider.name
                             : std::string("Game services: sign-in refused (offline services)"));
    if (done) done(provider.signedIn);
}

bool GameServices::IsSignedIn() {
    return Provider().signedIn;
}

std::string GameServices::PlayerId() {
    return Provider().signedIn ? Provider().id : std::string();
}

std::string GameServices::PlayerName() {
    return Provider().signedIn ? Provider().name : std::string();
}

}  // namespace Brisvale::Scripts::AdsEvents
