// A pooled effect that goes back to its pool a while after it is shown.
#include "system/pooled_effect.h"

#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "system/object_pooler.h"

namespace Brisvale::Scripts::System {

void PooledEffect::OnEnable() {
    StartCoroutine(ReturnToPool());
}

Platform::Routine PooledEffect::ReturnToPool() {
    co_await Platform::WaitForSeconds(lifetime);
    if (ObjectPooler* pooler = ObjectPooler::Instance.get())
        pooler->PutBack(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace Brisvale::Scripts::System
