// Localized texts: the file format, the fall-backs, and the shipped tables against the code's own ids.
#include "localization/localization_manager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/temp_resources.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::Localization {
namespace {

using Tests::TempResources;

// The tests feed language files to LocalizationManager, either as inline text through Parse or as
// files in a temporary root through LoadLanguage, and finally hold the shipped tables against the
// ids found in the sources and the target catalogue. ReadFile serves that last check; it reads in
// binary mode so that bytes arrive unchanged, and gives an empty string when the file can't be
// opened.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<int, std::string> ShippedTable(const char* language) {
    return LocalizationManager::Parse(ReadFile(std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Localization" /
                                               (std::string(language) + ".txt")));
}

TEST(LocalizationManagerTest, ParsesTheLanguageFileFormat) {
    struct Case {
        const char* name;
        const char* text;
        std::map<int, std::string> texts;
    };
    // The id ends at the first colon and must be a number as a whole, so "6a" is skipped rather
    // than read as 6. A bad line costs only itself: the lines after it still count.
    const Case cases[] = {
        {"trailing blanks", "82: Free   ", {{82, "Free"}}},
        {"a second colon ends the text", "12:a:b", {{12, "a"}}},
        {"no colon", "just words\n7: seven", {{7, "seven"}}},
        {"empty lines", "\n\n1: one\n\n2: two\n", {{1, "one"}, {2, "two"}}},
        {"repeated id keeps the first", "3: first\n3: second", {{3, "first"}}},
        {"carriage returns", "4: four\r\n5: five\r\n", {{4, "four"}, {5, "five"}}},
        {"id that is no number", "x: y\n6a: z\n8: ok", {{8, "ok"}}},
        {"empty text is kept empty", "9:", {{9, ""}}},
        {"unicode", "10: 무료", {{10, "무료"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizationManager::Parse(c.text), c.texts) << c.name;
}

// The loaded table is static and outlives a test, so the fixture has to put it back. Until then
// the resources root is an empty temporary folder, and a test sees only the language files it
// writes.
class LoadedLanguageTest : public ::testing::Test {
protected:
    // Destroyed after `resources`: the game's own English table is back for the tests that follow.
    struct GameTexts {
        // Members are destroyed in reverse order of declaration. Declared after `resources`, this
        // would reload English while the root still pointed at the temporary folder.
        ~GameTexts() { LocalizationManager::LoadLanguage("English"); }
    } gameTexts;
    TempResources resources;
};

TEST_F(LoadedLanguageTest, TextsComeFromTheLanguageAndDefaultsFillTheGaps) {
    resources.Write("Localization/English.txt", "1: One\n2:\n");
    resources.Write("Localization/Korean.txt", "1: 하나\n");
    LocalizationManager::LoadLanguage("Korean");
    EXPECT_EQ(LocalizationManager::LoadedLanguage(), "Korean");
    EXPECT_EQ(LocalizationManager::GetText(1, "One"), "하나");
    EXPECT_EQ(LocalizationManager::GetText(3, "Three"), "Three") << "missing id";
    LocalizationManager::LoadLanguage("English");
    // Parse keeps an empty text as an entry, yet GetText treats it like a missing id and returns
    // the caller's default.
    EXPECT_EQ(LocalizationManager::GetText(2, "Two"), "Two") << "empty text";
}

TEST_F(LoadedLanguageTest, ALanguageWithoutAFileFallsBackToEnglish) {
    resources.Write("Localization/English.txt", "1: One\n");
    LocalizationManager::LoadLanguage("Klingon");
    EXPECT_EQ(LocalizationManager::LoadedLanguage(), "English");
    // The default differs from the file's text on purpose, to prove that the answer came from
    // English.txt.
    EXPECT_EQ(LocalizationManager::GetText(1, "default"), "One");
}

TEST_F(LoadedLanguageTest, WithoutAnyFileEveryTextIsItsDefault) {
    Platform::LogCapture log;
    LocalizationManager::LoadLanguage("English");
    EXPECT_EQ(LocalizationManager::GetText(1, "One"), "One");
    EXPECT_TRUE(log.ContainsError("Localization/English is missing"));
}

TEST_F(LoadedLanguageTest, AFileThatIsNotTextIsReportedOnceAndIgnored) {
    // The explicit length is needed because a plain C string would end at the embedded NUL and
    // leave a valid "1: One" line. The 18 bytes are the literal's 17 characters and its closing
    // NUL.
    resources.Write("Localization/English.txt", std::string("1: One\n\0\xff\xfe binary", 18));
    Platform::LogCapture log;
    LocalizationManager::LoadLanguage("English");
    // Id 1 stands on a well-formed line before the bad bytes, but the file is refused as a whole.
    EXPECT_EQ(LocalizationManager::GetText(1, "default"), "default");
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text.find("not a UTF-8 text file") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.ContainsError("not a UTF-8 text file"));
}

// Every text the code asks for by id: in English with the code's own default, and translated.
TEST(ShippedTextsTest, EveryIdTheGameUsesIsInBothLanguages) {
    // Maps each id to its English text. emplace keeps the first text met for an id, so later calls
    // with the same id don't replace it.
    std::map<int, std::string> used;
    // Only calls with a literal id and a literal default match, even when split over lines. The
    // second group holds the source characters with escapes undecoded. The "re" delimiter is
    // needed because the pattern itself contains )" and would end a plain raw string.
    const std::regex call(R"re(\bGetText\(\s*(\d+)\s*,\s*"((?:[^"\\]|\\.)*)")re");
    // The scenes call it through a short helper, Text(id, "English").
    const std::regex sceneCall(R"re(\bText\(\s*(\d+)\s*,\s*"((?:[^"\\]|\\.)*)")re");
    const std::filesystem::path sources = std::filesystem::path(BRISVALE_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file()) continue;
        // Must be a named variable: the regex iterators and their matches point into it.
        const std::string text = ReadFile(entry.path());
        const bool scene = entry.path().parent_path().filename() == "scenes";
        for (const std::regex* pattern : {&call, &sceneCall}) {
            if (pattern == &sceneCall && !scene) continue;
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
                used.emplace(std::stoi((*it)[1]), (*it)[2]);
        }
    }
    const auto catalogue = nlohmann::json::parse(
        ReadFile(std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Levels" / "TargetEditorScriptable.json"));
    for (const auto& kind : catalogue.at("targets"))
        for (const char* member : {"description", "failed"})
            used.emplace(kind.at(member).at("index").get<int>(),
                         kind.at(member).at("text").get<std::string>());
    // With nothing collected, the loop over the used ids would pass without checking anything.
    ASSERT_FALSE(used.empty());

    const auto english = ShippedTable("English");
    const auto korean = ShippedTable("Korean");
    for (const auto& [id, text] : used) {
        const auto found = english.find(id);
        ASSERT_NE(found, english.end()) << "English.txt lacks " << id << ": " << text;
        EXPECT_EQ(found->second, text) << "id " << id;
        EXPECT_FALSE(korean.count(id) == 0 || korean.at(id).empty()) << "Korean.txt lacks " << id;
    }
    for (const auto& [id, text] : english) EXPECT_TRUE(used.count(id)) << "English.txt holds unused " << id;
    // English now matches the used ids exactly and Korean holds each of them, so equal sizes mean
    // that Korean has no extra ids.
    EXPECT_EQ(korean.size(), english.size());
}

}  // namespace
}  // namespace Brisvale::Scripts::Localization
