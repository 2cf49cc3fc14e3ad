// The field checks that stand between a forged form and the database.
#include "server/form_reader.h"

#include <gtest/gtest.h>

namespace Brisvale::Server {
namespace {

// The Korean name of 16 characters takes 48 bytes in UTF-8 and is accepted, so the limit counts
// characters, not bytes. The last four cases are malformed UTF-8: an overlong form, a surrogate, a
// byte that never occurs, and a sequence cut short.
TEST(FormChecks, DisplayNames) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"Mina", true},
        {"Berry Queen", true},
        {"a_b-c.d", true},
        {"사과나무", true},
        {"Ünïcødé", true},
        {"abcdefghijklmnop", true},    // 16 characters
        {"abcdefghijklmnopq", false},  // 17
        {"가나다라마바사아자차카타파하가나", true},
        {"", false},
        {" lead", false},
        {"trail ", false},
        {"<b>", false},
        {"a'b", false},
        {"a\"b", false},
        {"a&b", false},
        {"tab\there", false},
        {"zero\u200Bwidth", false},
        {"bidi\u202Eflip", false},
        {"\xC0\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},  // a surrogate
        {"broken\xFF", false},
        {"cut\xE2\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAcceptableName(c.name), c.accepted) << c.name;
}

// An identity is exactly 23 digits. The refused ones have 22 digits, 24 digits, or 23 characters
// with letters among them, so length and content are tested apart.
TEST(FormChecks, Identities) {
    EXPECT_TRUE(IsIdentity("20261224120000123456789"));
    EXPECT_FALSE(IsIdentity("2026122412000012345678"));
    EXPECT_FALSE(IsIdentity("202612241200001234567890"));
    EXPECT_FALSE(IsIdentity("2026122412000012345678a"));
    EXPECT_FALSE(IsIdentity("P0123456789abcdef012345"));
}

TEST(FormChecks, FieldsOutOfRangeMissingOrTwiceFailTheForm) {
    httplib::Request request;
    // Holds one good field, one above its range of 0 to 3, and one sent twice; "score" is left out
    // on purpose.
    request.params = {{"level", "12"}, {"star", "4"}, {"id", "1"}, {"id", "2"}};
    FormReader form(request);
    EXPECT_EQ(form.Int("level", 1, 100), 12);
    EXPECT_FALSE(form.Failed());
    form.Int("star", 0, 3);
    EXPECT_EQ(form.FailedField(), "star");
    form.Identity();  // the first failure stays the one reported
    EXPECT_EQ(form.FailedField(), "star");

    // A reader keeps its first failure, so each further reason needs a fresh reader over the same
    // request.
    FormReader twice(request);
    twice.Identity();
    EXPECT_EQ(twice.Reason(), "sent more than once");
    FormReader missing(request);
    missing.Int("score", 0, 10);
    EXPECT_EQ(missing.Reason(), "missing");
}

}  // namespace
}  // namespace Brisvale::Server
