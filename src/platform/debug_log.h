// The debug log: plain text lines to stderr, with a capture hook so tests can read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisvale::Platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines written to stderr are suppressed while `quiet` is set (benchmarks, autoplay).
    static void SetQuiet(bool quiet);

    // Hears every error line that no capture keeps (the test programs fail the running test on it); one
    // at a time, an empty one removes it.
    static void SetErrorListener(std::function<void(std::string_view)> listener);
};

// Records every line logged while it lives; captures nest, the innermost one sees the lines. An error
// line that ContainsError found was looked for; when the capture ends, the error lines nobody looked for
// go on to the capture around it, or to the error listener.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    // The error lines so far, which the caller now answers for (reports them itself): none of them is
    // handed on.
    std::vector<std::string> TakeErrors();

private:
    friend class Debug;
    bool LookedFor(const LogLine& line) const;

    std::vector<LogLine> lines;
    mutable std::vector<std::string> errorsLookedFor;
    std::size_t errorsTakenUpTo = 0;
    LogCapture* outer;
};

}  // namespace Brisvale::Platform
