// The Korean-only marker: an object carrying it hides itself on any device whose language is not Korean.
#include "backend/korean_object_check.h"

#include "platform/application.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::QEL {

void KoreanObjectCheck::OnEnable() {
    if (Platform::Application::systemLanguage() != "Korean") gameObject()->SetActive(false);
}

}  // namespace Brisvale::Scripts::QEL
