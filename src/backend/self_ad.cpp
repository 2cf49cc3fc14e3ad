// The title screen's cross-promotion banner: one of the maker's other games, picked at random, whose
// button opens its store page.
#include "backend/self_ad.h"

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/random.h"

namespace Brisvale::Scripts::QEL {

void SelfAD::Start() {
    _selectADIndex = 0;
    Pick();
}

void SelfAD::Button_Click() {
    Platform::Application::OpenURL(_url);
    Pick();
}

void SelfAD::Pick() {
    if (MySelfADURL.empty()) return;
    _selectADIndex = Platform::Random::Range(0, static_cast<int>(MySelfADURL.size()));
    if (AD) AD->SetActive(true);
    const auto index = static_cast<std::size_t>(_selectADIndex);
    if (ADImg && index < MySelfADImg.size()) ADImg->SetSprite(MySelfADImg[index]);
    _url = MySelfADURL[index];
}

}  // namespace Brisvale::Scripts::QEL
