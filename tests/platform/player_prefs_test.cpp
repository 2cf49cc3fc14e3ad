// The preference facade: the store it forwards to, the fallback in-memory store, flags as integers.
#include "platform/player_prefs.h"

#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "platform/scratch_folder.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::ScratchFolder;

namespace {

// The store in use is shared by the whole process, so each test has to give it back. Use takes a
// plain pointer to a store that the test owns.
class PlayerPrefsTest : public testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, WithoutAStoreAFreshInMemoryOneIsUsed) {
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::SetInt("Gems", 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 20);
    // Choosing no store a second time starts a new one in memory, so the gems set above are gone.
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gems"));
}

TEST_F(PlayerPrefsTest, ForwardsEveryOperationToTheStoreInUse) {
    ScratchFolder folder;
    auto store = PreferenceStore::Open(folder / "prefs.sqlite");
    PlayerPrefs::Use(store.get());
    PlayerPrefs::SetInt("Lifes", 5);
    PlayerPrefs::SetFloat("RestLifeTimer", 12.5f);
    PlayerPrefs::SetString("MissionLevel", "Mission");
    PlayerPrefs::SetString("NO_AD", "Y");
    PlayerPrefs::DeleteKey("NO_AD");
    PlayerPrefs::Save();
    EXPECT_EQ(store->GetInt("Lifes"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("RestLifeTimer"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetString("MissionLevel"), "Mission");
    // The deleted key gives the caller's fallback, not the old "Y". The next line does the same
    // for a text value read as an integer.
    EXPECT_EQ(PlayerPrefs::GetString("NO_AD", "N"), "N");
    EXPECT_EQ(PlayerPrefs::GetInt("MissionLevel", -1), -1);

    // The facade must let go of the store before it is destroyed. The store must be closed before
    // the file is opened again, so that the values read come from disk.
    PlayerPrefs::Use(nullptr);
    store.reset();
    auto reopened = PreferenceStore::Open(folder / "prefs.sqlite");
    EXPECT_EQ(reopened->GetString("MissionLevel"), "Mission");
    PlayerPrefs::Use(reopened.get());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Lifes"));
}

TEST_F(PlayerPrefsTest, FlagsAreIntegers) {
    PlayerPrefs::SetBool("PLAY_ADD", true);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAY_ADD"), 1);
    EXPECT_TRUE(PlayerPrefs::GetBool("PLAY_ADD"));
    PlayerPrefs::SetBool("PLAY_ADD", false);
    EXPECT_FALSE(PlayerPrefs::GetBool("PLAY_ADD", true));
    // Any number other than 1 could stand here: the flag is read as "not zero". A missing key
    // gives the fallback, and so does a text value, here false.
    PlayerPrefs::SetInt("PLAY_ADD", 7);
    EXPECT_TRUE(PlayerPrefs::GetBool("PLAY_ADD"));
    EXPECT_TRUE(PlayerPrefs::GetBool("missing", true));
    PlayerPrefs::SetString("text", "Y");
    EXPECT_FALSE(PlayerPrefs::GetBool("text"));
}

}  // namespace
