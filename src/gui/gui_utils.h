// Starts a level from the level start window.
#pragma once

#include "core/debug_settings.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class GUIUtils : public Platform::Component {
public:
    static inline Platform::Ref<GUIUtils> THIS;

    // With a life (or in automatic play) the level starts and costs a life; without one the life shop
    // opens. A level that cannot be loaded costs nothing.
    void StartGame();
    void BuyLifeShop();

protected:
    void Awake() override;

private:
    Core::DebugSettings debugSettings;
};

}  // namespace Brisvale::Scripts::GUI
