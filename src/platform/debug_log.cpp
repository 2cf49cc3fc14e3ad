// The debug log: plain text lines to stderr, with a capture hook so tests can read what was logged.
#include "platform/debug_log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Brisvale::Platform {

namespace {
// Sends each log line to the innermost capture if there is one, and otherwise to stderr, with
// errors also going to the listener. Captures form a chain through `outer`: the constructor puts
// itself at the head and the destructor restores the previous one, so they must end in the reverse
// order of their creation.
LogCapture* currentCapture = nullptr;
bool quietLog = false;
std::function<void(std::string_view)> errorListener;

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

void Debug::SetErrorListener(std::function<void(std::string_view)> listener) {
    errorListener = std::move(listener);
}

void Debug::Write(LogLevel level, std::string_view text) {
    if (currentCapture)
        currentCapture->lines.push_back({level, std::string(text)});
    else if (level == LogLevel::Error && errorListener)
        errorListener(text);
    // Quiet silences stderr only; by now the capture or the listener has already had the line.
    if (quietLog || currentCapture) return;
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : outer(currentCapture) {
    currentCapture = this;
}
LogCapture::~LogCapture() {
    // Restored before errors are handed on, so that anything the listener logs does not land in
    // the `lines` being walked.
    currentCapture = outer;
    for (std::size_t i = errorsTakenUpTo; i < lines.size(); ++i) {
        const LogLine& line = lines[i];
        if (line.level != LogLevel::Error || LookedFor(line)) continue;
        if (outer)
            outer->lines.push_back(line);
        else if (errorListener)
            errorListener(line.text);
    }
}

std::vector<std::string> LogCapture::TakeErrors() {
    std::vector<std::string> errors;
    for (const auto& line : lines)
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // Marks every line so far as answered for, not just the errors: after 5 lines the destructor
    // starts at index 5, so later errors are still handed on.
    errorsTakenUpTo = lines.size();
    return errors;
}

bool LogCapture::LookedFor(const LogLine& line) const {
    return std::any_of(errorsLookedFor.begin(), errorsLookedFor.end(), [&](const std::string& fragment) {
        return line.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) {
            // Remembers the fragment rather than the line, so at the end it excuses every error
            // containing it, including ones logged after this call.
            errorsLookedFor.emplace_back(fragment);
            return true;
        }
    return false;
}

}  // namespace Brisvale::Platform
