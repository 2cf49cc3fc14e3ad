// The JSON reader: look-ups that never throw, values as text and as integers, parse errors with positions.
#include "platform/json_reader.h"

#include <climits>

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

namespace {

TEST(JsonReader, ReadsABackendReply) {
    JsonNode reply = JsonNode::Parse(
        R"({"UserInfo": [{"game_ver": "1.0.9", "gold": "120", "level_id": 12, "name": "Kim"}, {"name": "Lee"}]})");
    ASSERT_TRUE(reply.IsValid());
    JsonNode rows = reply["UserInfo"];
    EXPECT_EQ(rows.Count(), 2u);
    // Values convert in both directions: the string "120" reads as an integer and the number 12
    // reads as text.
    EXPECT_EQ(rows[0]["game_ver"].AsText(), "1.0.9");
    EXPECT_EQ(rows[0]["gold"].AsInt(), 120);
    EXPECT_EQ(rows[0]["level_id"].AsInt(), 12);
    EXPECT_EQ(rows[0]["level_id"].AsText(), "12");
    // Element and Member find the same values as the two forms of the index operator.
    EXPECT_EQ(rows.Element(1).Member("name").AsText(), "Lee");
    EXPECT_TRUE(rows[0].Has("name"));
    EXPECT_FALSE(rows[1].Has("gold"));
    // On an object the count is the number of members, on an array the number of elements.
    EXPECT_EQ(rows[0].Count(), 4u);
}

TEST(JsonReader, NodesKeepTheirDocumentAlive) {
    JsonNode row;
    {
        JsonNode reply = JsonNode::Parse(R"({"UserInfo": [{"my_rank": "7"}]})");
        // The row is reached through temporary nodes and outlives the reply, so a node has to
        // share ownership of the parsed document.
        row = reply["UserInfo"][0];
    }
    EXPECT_EQ(row["my_rank"].AsInt(), 7);
}

// Strings come back without quotes or escapes, objects and arrays as compact JSON. Null and the
// empty string both give an empty text, so the text alone cannot tell them apart.
TEST(JsonReader, ValuesAsText) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("with \"quotes\"")", "with \"quotes\""},
        {"42", "42"},
        {"-3", "-3"},
        {"1.5", "1.5"},
        {"true", "true"},
        {"false", "false"},
        {"null", ""},
        {R"({"a":1})", R"({"a":1})"},
        {"[1,2]", "[1,2]"},
        {R"("")", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNode::Parse(c.json).AsText(), c.text) << c.json;
}

// A number or a string qualifies only if it is a plain integer within the range of int. Cutting
// the 64-bit values down to 32 bits would give -1 for 18446744073709551615 and 0 for
// -9223372036854775808, so they must be refused. Strings with a plus sign, a leading space or
// trailing letters are refused as well.
TEST(JsonReader, ValuesAsIntegers) {
    struct Case {
        const char* json;
        std::optional<int> number;
    } cases[] = {
        {"42", 42},
        {R"("42")", 42},
        {R"("-7")", -7},
        {"-2147483648", INT_MIN},
        {R"("2147483647")", INT_MAX},
        {"2147483648", std::nullopt},
        {R"("2147483648")", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"3.0", std::nullopt},
        {R"("3.5")", std::nullopt},
        {R"("+7")", std::nullopt},
        {R"(" 7")", std::nullopt},
        {R"("7a")", std::nullopt},
        {R"("")", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases) {
        JsonNode node = JsonNode::Parse(c.json);
        EXPECT_EQ(node.ToInt(), c.number) << c.json;
        // No row holds -99 as its number, so getting it back proves that the fallback was used.
        EXPECT_EQ(node.AsInt(-99), c.number.value_or(-99)) << c.json;
    }
}

TEST(JsonReader, MissingMembersAndElementsAreEmptyNodesThatSayWhy) {
    JsonNode reply = JsonNode::Parse(R"({"UserInfo": [{"id": "x"}], "count": 3})");
    // The look-up fails at index 5; the further step to "id" keeps that first reason instead of
    // replacing it.
    JsonNode missing = reply["UserInfo"][5]["id"];
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.Error(), "no element 5");
    EXPECT_EQ(missing.AsText(), "");
    EXPECT_EQ(missing.AsInt(4), 4);
    EXPECT_EQ(missing.Count(), 0u);
    EXPECT_FALSE(missing.Has("id"));
    EXPECT_EQ(reply["UserInfo"][0]["gold"].Error(), "no member \"gold\"");
    // Looking up in the wrong kind of value is a miss too.
    EXPECT_FALSE(reply["count"]["x"].IsValid());
    EXPECT_FALSE(reply["count"][0].IsValid());
    // The root is an object, so an index finds nothing in it.
    EXPECT_FALSE(reply[0].IsValid());
    EXPECT_EQ(reply["count"].Count(), 0u);
    EXPECT_EQ(JsonNode().Count(), 0u);
    EXPECT_TRUE(reply["UserInfo"][0]["id"].Error().empty());
}

// Positions count from 1 and name the place where parsing stopped. In "[1, 2" that is column 6,
// one past the last character; in "tru" it is the line break at column 11, where the last letter
// was expected.
TEST(JsonReader, InvalidTextGivesAnInvalidNodeWithThePosition) {
    struct Case {
        const char* text;
        const char* position;
    } cases[] = {
        {R"({"a": })", "line 1, column 7"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "line 3, column 11"},
        {"", "line 1, column 1"},
        {"[1, 2", "line 1, column 6"},
        {"{\"a\": 1} trailing", "line 1, column 12"},
        {"\"\xff\"", "line 1, column 2"},
    };
    for (const Case& c : cases) {
        JsonNode node = JsonNode::Parse(c.text);
        EXPECT_FALSE(node.IsValid()) << c.text;
        EXPECT_TRUE(node.Error().starts_with(std::string(c.position) + ": ")) << node.Error();
        EXPECT_EQ(node.Error().find("json.exception"), std::string::npos) << node.Error();
        // Look-ups in a failed parse pass its message on, so the cause is still known at the end
        // of a chain.
        EXPECT_EQ(node["UserInfo"][0].Error(), node.Error());
        EXPECT_EQ(node["a"].AsText(), "");
    }
}

TEST(JsonReader, HostileInputIsRefusedWithoutThrowing) {
    // The exponent is beyond the range of a double.
    EXPECT_FALSE(JsonNode::Parse("[1e999]").IsValid());
    // The explicit length keeps the zero byte inside the text; a plain C string would end there.
    EXPECT_FALSE(JsonNode::Parse(std::string_view("{\"a\":\0}", 7)).IsValid());
    // Depth is the point here: code that recursed once per bracket could exhaust the stack.
    // Unclosed, the text is invalid; with the matching brackets added it must parse, and each
    // level looked at holds one element.
    std::string deep(100000, '[');
    EXPECT_FALSE(JsonNode::Parse(deep).IsValid());
    deep += std::string(100000, ']');
    JsonNode nested = JsonNode::Parse(deep);
    EXPECT_TRUE(nested.IsValid());
    EXPECT_EQ(nested[0][0][0].Count(), 1u);
}

}  // namespace
