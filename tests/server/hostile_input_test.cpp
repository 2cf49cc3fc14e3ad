// Forged and broken requests: each is refused with an error status and leaves every table as it was.
#include "backend_fixture.h"

namespace Brisvale::Server::Testing {
namespace {

// One request and the status it must get; what names the case in failure messages.
struct HostileRequest {
    const char* what;
    const char* method;
    const char* path;
    std::string body;  // "{id}" stands for the identity of an existing player
    int status;
};

// Starts the form with the placeholder, which the test replaces by a real identity. Cases that
// test the identity itself write their own id field instead.
std::string Save(const std::string& fields) {
    return "id={id}&" + fields;
}

// A complete and valid save, so that in the cases using it the refusal must come from what is
// added or from the identity. Its 2 stars and 4000 points differ from the 1 star and 1000 points
// stored beforehand, so that a save let through can show in the snapshot.
const std::string kSaveFields = "level=3&star=2&score=4000&isFail=n";

// Most cases spoil one thing in an otherwise valid request, so the status can be put down to that.
// Bad fields give 400, while a well-formed identity of 23 digits that has no account gives 404, as
// do unknown paths. A known script called with the wrong method gives 405. The padded body holds
// 1,048,576 bytes besides its other fields and gives 413.
std::vector<HostileRequest> Cases() {
    const char* saveScript = "/games/PZ/PZ_UserLevelStarScoreSave_SIU.asp";
    return {
        {"level not a number", "POST", saveScript, Save("level=abc&star=2&score=4000&isFail=n"), 400},
        {"level zero", "POST", saveScript, Save("level=0&star=2&score=4000&isFail=n"), 400},
        {"four stars", "POST", saveScript, Save("level=3&star=4&score=4000&isFail=n"), 400},
        {"negative stars", "POST", saveScript, Save("level=3&star=-1&score=4000&isFail=n"), 400},
        {"negative score", "POST", saveScript, Save("level=3&star=2&score=-5&isFail=n"), 400},
        {"score beyond 32 bits", "POST", saveScript, Save("level=3&star=2&score=99999999999&isFail=n"), 400},
        {"score with a space", "POST", saveScript, Save("level=3&star=2&score=%204000&isFail=n"), 400},
        {"score in exponent form", "POST", saveScript, Save("level=3&star=2&score=4e3&isFail=n"), 400},
        {"unknown isFail", "POST", saveScript, Save("level=3&star=2&score=4000&isFail=maybe"), 400},
        {"missing score", "POST", saveScript, Save("level=3&star=2&isFail=n"), 400},
        {"identity sent twice", "POST", saveScript, Save(kSaveFields + "&id=20261224120000999999999"), 400},
        {"identity of 22 digits", "POST", saveScript, "id=2026122412000099999999&" + kSaveFields, 400},
        {"identity with letters", "POST", saveScript, "id=2026122412000099999999x&" + kSaveFields, 400},
        {"identity of another form", "POST", saveScript, "id=P0123456789abcdef&" + kSaveFields, 400},
        {"unknown identity", "POST", saveScript, "id=20261224129999999999999&" + kSaveFields, 404},
        {"SQL in the identity", "POST", saveScript, "id=1'%20OR%20'1'='1&" + kSaveFields, 400},
        {"mission kind outside the sets", "POST", "/games/PZ/PZ_UserMissionLevelStarScoreSave_SIU.asp",
         Save(kSaveFields + "&level_kind=MissionZ"), 400},
        {"SQL in a name", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp",
         Save("name=x%27%29%3B%20DROP%20TABLE%20players%3B--"), 400},
        {"markup in a name", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp",
         Save("name=%3Cscript%3Ealert(1)%3C%2Fscript%3E"), 400},
        {"name of 17 characters", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp",
         Save("name=abcdefghijklmnopq"), 400},
        {"name with a control character", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp", Save("name=ab%01cd"),
         400},
        {"name with a zero-width space", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp",
         Save("name=ab%E2%80%8Bcd"), 400},
        {"name of broken UTF-8", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp", Save("name=ab%FFcd"), 400},
        {"name with an outer space", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp", Save("name=%20abc"), 400},
        {"empty name", "POST", "/games/PZ/PZ_UserNameUpdate_US.asp", Save("name="), 400},
        {"gems beyond a plausible change", "POST", "/games/PZ/PZ_UserCoreUpdate_U.asp",
         Save("kind=G&cnt=999999"), 400},
        {"lives beyond a plausible change", "POST", "/games/PZ/PZ_UserCoreUpdate_U.asp",
         Save("kind=H&cnt=-1000"), 400},
        {"unknown wallet kind", "POST", "/games/PZ/PZ_UserCoreUpdate_U.asp", Save("kind=X&cnt=5"), 400},
        {"boosts beyond a plausible change", "POST", "/games/PZ/PZ_UserBoosterSave_UI.asp",
         Save("item_name=Bomb&item_count=5000"), 400},
        {"unknown boost", "POST", "/games/PZ/PZ_UserBoosterSave_UI.asp",
         Save("item_name=Hammer&item_count=1"), 400},
        {"avatar out of range", "POST", "/games/PZ/PZ_UserAvatarUpdate_US.asp", Save("avatar=1000"), 400},
        {"price with markup", "POST", "/games/PZ/PZ_UserPay_I.asp",
         Save("p_name=gems&p_price=%3Cb%3E&p_kind=Google"), 400},
        {"coupon without its code", "POST", "/games/PZ/PZ_UserCooponInfoAndReward_SI.asp", Save(""), 400},
        {"restore of an unknown kind", "POST", "/games/PZ/PZ_UserInfoRestore_S.asp", Save("kind=Z"), 400},
        {"JSON instead of a form", "POST", saveScript, R"({"id":"{id}","level":3})", 400},
        {"a body of 1 MB", "POST", saveScript, Save(kSaveFields + "&pad=" + std::string(1 << 20, 'a')), 413},
        {"unknown script", "POST", "/games/PZ/PZ_UserDeleteAll_D.asp", Save(""), 404},
        {"path outside the scripts", "GET", "/games/PZ/../../etc/passwd", "", 404},
        {"GET on a form endpoint", "GET", saveScript, "", 405},
        {"POST on the maintenance check", "POST", "/games/PZ/PZ_ServerCheck_S.asp", Save(""), 405},
        {"PUT on a form endpoint", "PUT", saveScript, Save(kSaveFields), 405},
        {"DELETE on a form endpoint", "DELETE", saveScript, "", 405},
    };
}

class HostileInput : public BackendFixture {};

// Runs all cases against one server and one player, and compares the whole database after each,
// because a request could be answered with an error and still have written something.
TEST_P(HostileInput, EveryForgedRequestIsRefusedAndChangesNothing) {
    const std::string id = NewPlayer();
    // Gives the player a score on level 3, the level that the save cases aim at, so an overwritten
    // row is noticed as well as an added one.
    ASSERT_EQ(Post("UserLevelStarScoreSave_SIU",
                   {{"id", id}, {"level", "3"}, {"star", "1"}, {"score", "1000"}, {"isFail", "n"}})
                  .status,
              200);
    // A chosen name, so that a rename let through by one of the name cases would differ from it.
    Post("UserNameUpdate_US", {{"id", id}, {"name", "Keeper"}});
    // Taken after the preparation and never refreshed: once a request changes something, the later
    // cases fail too, so the first one reported is the cause.
    const std::string before = Snapshot();
    for (const HostileRequest& request : Cases()) {
        std::string body = request.body;
        // Replaces the four characters of the placeholder until none is left. The loop ends
        // because an identity holds only digits and can't bring the placeholder back. A body
        // without it is sent as it stands.
        for (std::size_t at; (at = body.find("{id}")) != std::string::npos;) body.replace(at, 4, id);
        const Answer answer = Send(request.method, request.path, body);
        EXPECT_EQ(answer.status, request.status) << request.what << ": " << answer.body.substr(0, 200);
        // Bounds the error text, so a reply can't echo a large body such as the one of 1 MB.
        EXPECT_LE(answer.body.size(), 1000u) << request.what;
        EXPECT_EQ(Snapshot(), before) << request.what;
    }
}

TEST_P(HostileInput, UnknownFieldsAreIgnored) {
    const std::string id = NewPlayer();
    // The form carries a valid change of 5 gems along with two fields the operation doesn't use.
    // It must succeed, and the extra fields must have no effect.
    EXPECT_EQ(
        Post("UserCoreUpdate_U", {{"id", id}, {"kind", "G"}, {"cnt", "5"}, {"gems", "99999"}, {"admin", "1"}})
            .status,
        200);
    // Reads the player from the running server's own store. The value is 5 and not 99999, so only
    // cnt counted.
    EXPECT_EQ(Stores().players.Find(id)->gems, 5);
}

BRISVALE_ON_BOTH_DATABASES(HostileInput);

}  // namespace
}  // namespace Brisvale::Server::Testing
