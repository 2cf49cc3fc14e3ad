// The debug log: plain text lines to stderr, with a capture hook so tests can read what was logged.
#include "platform/debug_log.h"

#include <cstdio>

namespace Brisvale::Platform {

namespace {
LogCapture* currentCapture = nullptr;
bool quietLog = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Debug::SetQuiet(bool quiet) {
    quietLog = quiet;
}

void Debug::Write(LogLevel level, std::string_view text) {
    if (currentCapture) currentCapture->lines.push_back({level, std::string(text)});
    if (quietLog || currentCapture) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : outer(currentCapture) {
    currentCapture = this;
}
LogCapture::~LogCapture() {
    currentCapture = outer;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace Brisvale::Platform
