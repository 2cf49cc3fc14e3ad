// Reading stored records: what is refused before parsing, syntax errors with their position, members
// given twice, typed members, paths and unknown members.
#include "system/record_reader.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "system/record_object.h"
#include "system/record_structure.h"

namespace Brisvale::Scripts::System {
namespace {

using nlohmann::json;

// Flattens the faults to "path: message" in the order they were reported. Tests compare the whole
// list, so an extra, missing or reordered fault fails them too.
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
          Case{" ", "line 1, column 2"}, Case{"[1, 2", "line 1, column 6"}}) {
        RecordReader reader("f.json");
        EXPECT_FALSE(reader.Parse(c.text)) << c.text;
        ASSERT_EQ(reader.Errors().size(), 1u) << c.text;
        EXPECT_EQ(reader.Errors()[0].path, "$");
        EXPECT_TRUE(
            reader.Errors()[0].message.starts_with(std::string("invalid JSON at ") + c.position + ": "))
            << reader.Errors()[0].message;
        // The parser library begins its messages with its own exception name, which must not reach
        // someone reading about a faulty file.
        EXPECT_EQ(reader.Errors()[0].message.find("json.exception"), std::string::npos);
    }
}

// An empty file, one above the size limit and one nested too deep are refused before a tree is built.
TEST(RecordReaderTest, RefusesWhatNoRecordNeedsBeforeParsing) {
    // Sixteen opening and sixteen closing brackets: exactly the limit, and still valid JSON.
    const std::string deepest =
        std::string(RecordStructure::MaxDepth, '[') + std::string(RecordStructure::MaxDepth, ']');
    struct Case {
        const char* name;
        std::string text;
        const char* fault;  // null: the text parses
    };
    // The path leads to the first container beyond the limit. In "too deep inside members" the
    // root object, the array, its object and the value of "b" are levels 1 to 4, so thirteen more
    // steps of [0] reach level 17. That text and the file of brackets never close what they open,
    // yet only the depth is reported, because the check stops before the parser sees them.
    const Case cases[] = {
        {"empty", "", "$: the file is empty"},
        {"as deep as allowed", deepest, nullptr},
        {"one level too deep", "[" + deepest + "]",
         "$[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects are nested deeper than 16 "
         "levels"},
        {"too deep inside members", R"({"a": [{"b": )" + std::string(20, '[') + "}]}",
         "$.a[0].b[0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects are nested deeper than 16 "
         "levels"},
        {"a file of brackets", std::string(1'000'000, '['),
         "$[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects are nested deeper than 16 "
         "levels"},
        {"larger than allowed", std::string(RecordReader::MaxBytes + 1, ' '),
         "$: the file has 4194305 bytes; a stored record may have at most 4194304 (4 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader reader("f.json");
        EXPECT_EQ(reader.Parse(c.text).has_value(), c.fault == nullptr);
        // A refused text gives exactly one fault, with no syntax error following it.
        EXPECT_EQ(Faults(reader), c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{});
    }
}

// FileText returns the size of an oversized file but leaves its text empty. Parse has to judge by
// the byte count: going by the text, it would call the file empty. Here 4194304 + 10 gives the
// 4194314 of the message.
TEST(RecordReaderTest, AFileAboveTheSizeLimitIsNotRead) {
    // The process id keeps test processes that run at the same time from sharing one file.
    auto file =
        std::filesystem::temp_directory_path() / ("record_reader_large_" + std::to_string(::getpid()));
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before it is measured.
    std::ofstream(file) << std::string(RecordReader::MaxBytes + 10, '[');
    auto source = RecordReader::FileText(file);
    // Removed before the first ASSERT, which could leave the test early and the large file behind.
    // The last check also relies on it: a file that doesn't exist gives no source at all.
    std::filesystem::remove(file);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->bytes, RecordReader::MaxBytes + 10);
    EXPECT_EQ(source->text, "");
    RecordReader reader(source->file);
    EXPECT_FALSE(reader.Parse(*source));
    EXPECT_EQ(Faults(reader),
              std::vector<std::string>{
                  "$: the file has 4194314 bytes; a stored record may have at most 4194304 (4 MB)"});
    EXPECT_FALSE(RecordReader::FileText(file));
}

// The parser keeps the last of two equal members; the record is ambiguous, so each repeat is reported.
TEST(RecordReaderTest, AMemberGivenTwiceIsReportedWithItsPath) {
    RecordReader reader("f.json");
    auto document = reader.Parse(
        R"({"version": 1, "version": 2, "fields": [{"maxRows": 1}, {"maxRows": 2, "legend": {"x": 1, "x": 2}, "maxRows": 3}]})");
    // A repeated member is a fault but no refusal: the document is still returned, and the caller
    // decides by looking at the errors.
    ASSERT_TRUE(document);
    // Faults come in the order of the text, so the repeat inside "legend" precedes that of
    // "maxRows", whose second mention comes later. The first mention is never reported.
    EXPECT_EQ(Faults(reader), (std::vector<std::string>{
                                  "$.version: member \"version\" is given twice",
                                  "$.fields[1].legend.x: member \"x\" is given twice",
                                  "$.fields[1].maxRows: member \"maxRows\" is given twice",
                              }));
    // Names need to be unique only within one object; equal names in neighbouring objects are no
    // repeat.
    RecordReader separate("f.json");
    EXPECT_TRUE(separate.Parse(R"([{"a": 1}, {"a": 2}])"));
    EXPECT_FALSE(separate.HasErrors());
}

TEST(RecordReaderTest, FormatsFaultsWithFileAndPath) {
    RecordReader reader("Levels/Level_3.json");
    reader.Error("$.limit", "must be at least 1");
    EXPECT_EQ(reader.FormattedErrors(),
              std::vector<std::string>{"Levels/Level_3.json: $.limit: must be at least 1"});
}

// A key that could not stand after a dot is put in brackets and quotes. This keeps the member "2"
// apart from the array element [2], and a quote inside the key is escaped so that the path stays
// readable.
TEST(RecordReaderTest, MemberPathsQuoteKeysThatAreNoIdentifiers) {
    EXPECT_EQ(RecordReader::Member("$.legend", "S2"), "$.legend.S2");
    EXPECT_EQ(RecordReader::Member("$.legend", "#"), "$.legend[\"#\"]");
    EXPECT_EQ(RecordReader::Member("$.legend", "2"), "$.legend[\"2\"]");
    EXPECT_EQ(RecordReader::Member("$", "a\"b"), "$[\"a\\\"b\"]");
    EXPECT_EQ(RecordReader::Element("$.fields", 3), "$.fields[3]");
}

// Each wrong member gives an empty result and one fault, and reading goes on, so a single pass
// reports everything. The value of "big" is 2 to the power of 32: it must be checked before it is
// narrowed, since cutting it to 32 bits would leave 0.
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
    // The same member failed as an integer above. 2.5 has an exact binary form, so plain equality
    // is enough.
    EXPECT_EQ(object.Float("f"), 2.5f);
    EXPECT_FALSE(object.Strings("list"));
    EXPECT_FALSE(object.Object("o").Valid());
    // A missing required member is reported at its parent, as it has no place of its own in the
    // file. The optional one below is just empty, without a fault.
    EXPECT_FALSE(object.Int("absent", Need::Required));
    EXPECT_EQ(object.Int("absentToo"), std::nullopt);
    EXPECT_EQ(Faults(reader), (std::vector<std::string>{
                                  "$.i: \"i\" must be a whole number, found the string \"7\"",
                                  "$.f: \"f\" must be a whole number, found 2.5",
                                  "$.b: expected a boolean, found an integer",
                                  "$.s: expected a string, found an integer",
                                  "$.big: must be at most 2147483647",
                                  "$.neg: must be between 0 and 10",
                                  "$.list[1]: expected a string, found an integer",
                                  "$.o: expected an object, found an array",
                                  "$: missing member \"absent\"",
                              }));
}

// A value that is no integer names the member, what it may be, and what the file holds.
TEST(RecordReaderTest, ANonIntegerSaysWhatIsAllowed) {
    // The wording follows the range: both bounds are named when both are limited, one when only
    // the lower is, and none for the default range.
    json document = json::parse(R"({"limit": 20.5, "count": "9", "any": true, "side": [1.5], "tutorial": null,
                                    "list": [1, 2]})");
    RecordReader reader("f.json");
    RecordObject object = reader.Object(document, "$");
    EXPECT_FALSE(object.Int("limit", Need::Required, {1, 9999}));
    // Leaving the upper bound at its default marks it as open, so the message says "at least 0"
    // and doesn't quote the largest int.
    EXPECT_FALSE(object.Int("count", Need::Required, {0, RecordReader::Range{}.max}));
    EXPECT_FALSE(object.Int("any"));
    // An array element has no name of its own, so its message begins at "must be" and the path
    // alone tells which value is meant.
    EXPECT_FALSE(reader.ReadInt((*object.Find("side"))[0], "$.side[0]", {1, 9}));
    EXPECT_FALSE(object.Int("tutorial"));
    EXPECT_FALSE(object.Int("list"));
    EXPECT_EQ(Faults(reader),
              (std::vector<std::string>{
                  "$.limit: \"limit\" must be a whole number between 1 and 9999, found 20.5",
                  "$.count: \"count\" must be a whole number of at least 0, found the string \"9\"",
                  "$.any: \"any\" must be a whole number, found true",
                  "$.side[0]: must be a whole number between 1 and 9, found 1.5",
                  "$.tutorial: \"tutorial\" must be a whole number, found null",
                  "$.list: \"list\" must be a whole number, found an array",
              }));
}

// The reader learns the known names from the calls made so far, so RejectUnknown has to come after
// all of them. "colorLimit" is asked for but absent, which is fine; "colourLimit" is in the file
// but was never asked for.
TEST(RecordReaderTest, MembersNeverAskedForAreUnknown) {
    json document = json::parse(R"({"limit": 3, "colourLimit": 4})");
    RecordReader reader("f.json");
    RecordObject object = reader.Object(document, "$");
    object.Int("limit");
    object.Int("colorLimit");
    object.RejectUnknown();
    EXPECT_EQ(Faults(reader), std::vector<std::string>{"$: unknown member \"colourLimit\""});
}

// A false result tells the caller to stop reading the record. It covers a newer version, one below
// 1 and a missing one, each with its own fault.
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
        // Made anew for each case, because faults add up in a reader.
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
