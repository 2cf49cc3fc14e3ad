// Runs game code from the engine's loops so that what it throws is logged and goes no further.
#pragma once

#include <exception>
#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

// Logs what `body` throws as "<context()>: <reason>" (or "<context()>" for a throw that is no
// std::exception); `context` is asked only then, so the common path builds no text. False when `body`
// threw.
template <class Context, class Body>
bool Guarded(Context&& context, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        Debug::LogError(std::string(context()) + ": " + error.what());
    } catch (...) {
        Debug::LogError(std::string(context()));
    }
    return false;
}

}  // namespace Brisvale::Platform
