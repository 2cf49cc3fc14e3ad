// Reads and checks the form fields of one request; the first failed check names the field and why.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <httplib.h>

namespace Brisvale::Server {

// Which characters a text field may hold, and how many.
struct TextRule {
    std::size_t minLength;
    std::size_t maxLength;
    std::string_view extraCharacters;  // allowed besides ASCII letters and digits
};

namespace TextRules {
inline constexpr TextRule kGameServicesId{1, 128, "_.:-"};
inline constexpr TextRule kProduct{1, 100, "_.-"};
inline constexpr TextRule kPrice{1, 20, ".,"};
inline constexpr TextRule kStore{1, 20, ""};
inline constexpr TextRule kAdKind{1, 40, "_"};
inline constexpr TextRule kSettingKind{1, 40, "_"};
}  // namespace TextRules

// A field that is missing, sent twice or out of its range fails the form; readers after a failure
// still return a harmless default so a handler reads every field and checks `Failed` once.
class FormReader {
public:
    explicit FormReader(const httplib::Request& request) : request(request) {}

    // Exactly 23 decimal digits.
    std::string Identity(const char* field = "id");
    std::int64_t Int(const char* field, std::int64_t min, std::int64_t max);
    std::string Choice(const char* field, std::initializer_list<std::string_view> choices);
    std::string Text(const char* field, const TextRule& rule);
    // A display name (see IsAcceptableName); `optional` lets an empty text through.
    std::string Name(const char* field, bool optional = false);
    // The raw text, at most `maxLength` bytes; for values whose content the handler judges itself.
    std::string Raw(const char* field, std::size_t maxLength);

    bool Failed() const { return !failedField.empty(); }
    const std::string& FailedField() const { return failedField; }
    const std::string& Reason() const { return reason; }

private:
    const std::string* Field(const char* field);
    void Fail(const char* field, std::string why);

    const httplib::Request& request;
    std::string failedField;
    std::string reason;
};

bool IsIdentity(std::string_view text);
// 1 to 16 characters of valid UTF-8: letters and digits of any script, inner spaces and _ - . ;
// no control, format or markup characters, no space at either end.
bool IsAcceptableName(std::string_view text);
bool FollowsRule(std::string_view text, const TextRule& rule);

}  // namespace Brisvale::Server
