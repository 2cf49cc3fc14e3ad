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
};

// Records every line logged while it lives; captures nest, the innermost one sees the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;

private:
    friend class Debug;
    std::vector<LogLine> lines;
    LogCapture* outer;
};

}  // namespace Brisvale::Platform
