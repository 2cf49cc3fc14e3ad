// A small handle to a started routine, valid to keep after the routine ended.
#include "platform/routine_handle.h"

#include "platform/engine.h"

namespace Brisvale::Platform {

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->routines().IsRunning(*this);
}

}  // namespace Brisvale::Platform
