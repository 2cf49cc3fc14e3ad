// The game-services platform as the game sees it: sign-in and the signed-in player. This machine has
// no such platform, so a local provider stands in: it signs in at once as a stable local player, or
// refuses every sign-in when told to (to play and test the unlinked path).
#pragma once

#include <functional>
#include <string>

namespace Brisvale::Scripts::AdsEvents {

class GameServices {
public:
    // The local player's id and display name; by default "local-" plus the login name, and the login
    // name ("player" when there is none).
    static void UseLocalPlayer(std::string id, std::string name);
    // While set, every sign-in fails.
    static void SetSignInRefused(bool refused);
    // Signed out, the local player and acceptance back to their defaults.
    static void Reset();

    // Calls `done` with the outcome; the local provider answers at once.
    static void SignIn(const std::function<void(bool signedIn)>& done);
    static bool IsSignedIn();
    // Empty while signed out.
    static std::string PlayerId();
    static std::string PlayerName();
};

}  // namespace Brisvale::Scripts::AdsEvents
