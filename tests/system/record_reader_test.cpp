// Reading stored records: syntax errors with their position, typed members, paths and unknown members.
#include "system/record_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "system/record_object.h"

namespace Brisvale::Scripts::System {
namespace {

using nlohmann::json;

std::vector<std::string> Faults(const RecordReader& reader) {
    std::vector<std::string> lines;
    for (const auto& error : reader.Errors()) lines.push_back(error.path + ": " + error.message);
    return lines;
}

TEST(RecordReaderTest, SyntaxErrorNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* position;
    };
    for (const Case& c :
         {Case{"{\"a\": }", "line 1, column 7"}, Case{"{\n  \"a\": 1,\n  \"b\": tru\n}", "line 3, column 11"},
          Case{"", "line 1, column 1"}, Case{"[1, 2", "line 1, column 6"}}) {
        RecordReader reader("f.json");
        EXPECT_FALSE(reader.Parse(c.text)) << c.text;
        ASSERT_EQ(reader.Errors().size(), 1u) << c.text;
        EXPECT_EQ(reader.Errors()[0].path, "$");
        EXPECT_TRUE(
            reader.Errors()[0].message.starts_with(std::string("invalid JSON at ") + c.position + ": "))
            << reader.Errors()[0].message;
        EXPECT_EQ(reader.Errors()[0].message.find("json.exception"), std::string::npos);
    }
}

TEST(RecordReaderTest, FormatsFaultsWithFileAndPath) {
    RecordReader reader("Levels/Level_3.json");
    reader.Error("$.limit", "must be at least 1");
    EXPECT_EQ(reader.FormattedErrors(),
              std::vector<std::string>{"Levels/Level_3.json: $.limit: must be at least 1"});
}

TEST(RecordReaderTest, MemberPathsQuoteKeysThatAreNoIdentifiers) {
    EXPECT_EQ(RecordReader::Member("$.legend", "S2"), "$.legend.S2");
    EXPECT_EQ(RecordReader::Member("$.legend", "#"), "$.legend[\"#\"]");
    EXPECT_EQ(RecordReader::Member("$.legend", "2"), "$.legend[\"2\"]");
    EXPECT_EQ(RecordReader::Member("$", "a\"b"), "$[\"a\\\"b\"]");
    EXPECT_EQ(RecordReader::Element("$.fields", 3), "$.fields[3]");
}

TEST(RecordReaderTest, TypedMembersReportWrongTypesAndRanges) {
    json document = json::parse(R"({"i": "7", "f": 2.5, "b": 1, "s": 3, "big": 4294967296, "neg": -3, "ok": 5,
                                    "list": ["a", 2], "o": []})");
    RecordReader reader("f.json");
    RecordObject object = reader.Object(document, "$");
    EXPECT_FALSE(object.Int("i"));
    EXPECT_FALSE(object.Int("f"));
    EXPECT_FALSE(object.Bool("b"));
    EXPECT_FALSE(object.String("s"));
    EXPECT_FALSE(object.Int("big"));
    EXPECT_FALSE(object.Int("neg", Need::Optional, {0, 10}));
    EXPECT_EQ(object.Int("ok", Need::Optional, {0, 10}), 5);
    EXPECT_EQ(object.Float("f"), 2.5f);
    EXPECT_FALSE(object.Strings("list"));
    EXPECT_FALSE(object.Object("o").Valid());
    EXPECT_FALSE(object.Int("absent", Need::Required));
    EXPECT_EQ(object.Int("absentToo"), std::nullopt);
    EXPECT_EQ(Faults(reader), (std::vector<std::string>{
                                  "$.i: expected an integer, found a string",
                                  "$.f: expected an integer, found a number",
                                  "$.b: expected a boolean, found an integer",
                                  "$.s: expected a string, found an integer",
                                  "$.big: must be at most 2147483647",
                                  "$.neg: must be between 0 and 10",
                                  "$.list[1]: expected a string, found an integer",
                                  "$.o: expected an object, found an array",
                                  "$: missing member \"absent\"",
                              }));
}

TEST(RecordReaderTest, MembersNeverAskedForAreUnknown) {
    json document = json::parse(R"({"limit": 3, "colourLimit": 4})");
    RecordReader reader("f.json");
    RecordObject object = reader.Object(document, "$");
    object.Int("limit");
    object.Int("colorLimit");
    object.RejectUnknown();
    EXPECT_EQ(Faults(reader), std::vector<std::string>{"$: unknown member \"colourLimit\""});
}

TEST(RecordReaderTest, VersionNewerThanSupportedStopsTheRecord) {
    struct Case {
        const char* text;
        bool accepted;
        const char* fault;
    };
    for (const Case& c :
         {Case{R"({"version": 1})", true, nullptr},
          Case{R"({"version": 2})", false, "$.version: version 2 is newer than the supported version 1"},
          Case{R"({"version": 0})", false, "$.version: must be at least 1"},
          Case{R"({})", false, "$: missing member \"version\""}}) {
        RecordReader reader("f.json");
        json document = json::parse(c.text);
        RecordObject object = reader.Object(document, "$");
        EXPECT_EQ(object.Version(1), c.accepted) << c.text;
        EXPECT_EQ(Faults(reader), c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{})
            << c.text;
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::System
