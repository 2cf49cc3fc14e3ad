// Field checks: identities, integer ranges, closed choices, character classes and display names.
#include "server/form_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Brisvale::Server {

namespace {

// Turns the form fields of one request into checked values. Each typed reader starts at Field,
// which insists that the field was sent exactly once, and then applies its own rule, partly
// through the free functions that also work without a request. Fail keeps the first failure, while
// later readers go on returning values or defaults, so no result may be used until Failed has been
// checked.
constexpr std::size_t kIdentityLength = 23;
constexpr std::size_t kNameMaxCharacters = 16;
// Sixteen characters of at most four UTF-8 bytes each make 64, so this bound never refuses a name
// the character limit would accept.
constexpr std::size_t kNameMaxBytes = 64;

bool IsAsciiAlnum(char c) {
    // The cast matters because isalnum is undefined for negative values, which bytes above 0x7F
    // become where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Decodes one UTF-8 sequence at `text[i]`; 0 on a malformed, overlong or surrogate sequence.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    // Moves `i` past the sequence only on success. A NUL byte also decodes to 0, so callers treat
    // it as malformed.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The mask strips the length bits from the lead byte. For C3 A9 the length is 2, the mask 0x1F
    // leaves 3, and the next byte adds 0x29, giving 0xE9.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the smallest code that needs that many bytes. C1 81 decodes to 0x41,
    // below 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    i += length;
    return code;
}

// Invisible or direction-changing characters that would let one name pass for another.
bool IsFormatCharacter(char32_t code) {
    return (code >= 0x80 && code < 0xA0) || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF ||
           (code >= 0xFFF0 && code <= 0xFFFF) || (code >= 0xE0000 && code <= 0xE007F);
}

}  // namespace

bool IsIdentity(std::string_view text) {
    return text.size() == kIdentityLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool FollowsRule(std::string_view text, const TextRule& rule) {
    // Both lengths are inclusive and count bytes. Under kPrice "4,99" passes, while "4 99" fails
    // on the space.
    return text.size() >= rule.minLength && text.size() <= rule.maxLength &&
           std::all_of(text.begin(), text.end(), [&](char c) {
               return IsAsciiAlnum(c) || rule.extraCharacters.find(c) != std::string_view::npos;
           });
}

bool IsAcceptableName(std::string_view text) {
    if (text.empty() || text.size() > kNameMaxBytes || text.front() == ' ' || text.back() == ' ')
        return false;
    std::size_t characters = 0;
    // DecodeOne advances `i` by whole sequences while the loop counts characters, so a two-byte
    // letter counts once.
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const char32_t code = DecodeOne(text, i);
        if (code == 0) return false;
        if (code < 0x80) {
            const char c = static_cast<char>(code);
            if (!IsAsciiAlnum(c) && c != ' ' && c != '_' && c != '-' && c != '.') return false;
        } else if (IsFormatCharacter(code)) {
            return false;
        }
    }
    return characters <= kNameMaxCharacters;
}

void FormReader::Fail(const char* field, std::string why) {
    // Failed looks at failedField, so a field name must not be empty or its failure would go
    // unnoticed.
    if (Failed()) return;
    failedField = field;
    reason = std::move(why);
}

const std::string* FormReader::Field(const char* field) {
    // An empty value still counts as sent; each reader decides whether to accept it.
    const std::size_t count = request.get_param_value_count(field);
    if (count == 0) {
        Fail(field, "missing");
        return nullptr;
    }
    if (count > 1) {
        Fail(field, "sent more than once");
        return nullptr;
    }
    // Points into the request's own parameters, so it is valid only while the request lives and is
    // unchanged.
    return &request.params.find(field)->second;
}

std::string FormReader::Identity(const char* field) {
    const std::string* value = Field(field);
    if (!value) return {};
    if (!IsIdentity(*value)) {
        Fail(field, "not an identity of 23 digits");
        return {};
    }
    return *value;
}

std::int64_t FormReader::Int(const char* field, std::int64_t min, std::int64_t max) {
    const std::string* value = Field(field);
    if (!value) return min;
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with `end` at the
    // x, and only the end check refuses it. A number too large for 64 bits sets `error` and is
    // reported the same way.
    if (error != std::errc() || end != value->data() + value->size() || value->empty()) {
        Fail(field, "not a whole number");
        return min;
    }
    // Both bounds are allowed. Every failure returns `min`, which keeps the result in range for a
    // handler that reads on.
    if (number < min || number > max) {
        Fail(field, "outside " + std::to_string(min) + ".." + std::to_string(max));
        return min;
    }
    return number;
}

std::string FormReader::Choice(const char* field, std::initializer_list<std::string_view> choices) {
    const std::string* value = Field(field);
    if (!value) return {};
    // The match is exact, including upper and lower case.
    if (std::find(choices.begin(), choices.end(), *value) == choices.end()) {
        Fail(field, "not one of the known values");
        return {};
    }
    return *value;
}

std::string FormReader::Text(const char* field, const TextRule& rule) {
    const std::string* value = Field(field);
    if (!value) return {};
    if (!FollowsRule(*value, rule)) {
        Fail(field, "length or characters not allowed");
        return {};
    }
    return *value;
}

std::string FormReader::Name(const char* field, bool optional) {
    const std::string* value = Field(field);
    if (!value) return {};
    // Only an empty value is excused here; a missing field has already failed in Field, even when
    // `optional` is set.
    if (optional && value->empty()) return {};
    if (!IsAcceptableName(*value)) {
        Fail(field, "length or characters not allowed");
        return {};
    }
    return *value;
}

std::string FormReader::Raw(const char* field, std::size_t maxLength) {
    const std::string* value = Field(field);
    if (!value) return {};
    // Counts bytes and checks nothing else, so empty text and any characters pass through to the
    // handler.
    if (value->size() > maxLength) {
        Fail(field, "too long");
        return {};
    }
    return *value;
}

}  // namespace Brisvale::Server
