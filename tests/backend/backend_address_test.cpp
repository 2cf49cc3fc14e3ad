// Where the backend is: the command line first, then the data folder's setting, else offline.
#include "backend/backend_address.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/scratch_folder.h"

namespace Brisvale::Tests {
namespace {

using Scripts::QEL::ResolveBackendUrl;

TEST(BackendAddress, TheFlagWinsThenTheSettingThenOffline) {
    Testing::ScratchFolder data;
    struct Case {
        const char* flag;
        const char* setting;  // null: no backend.txt
        const char* address;
        const char* refusal = nullptr;  // the error line of an address that is not a web address
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", "https://kept.example/", "http://127.0.0.1:8080/"},
        {"", "  https://kept.example/  \nsecond line\n", "https://kept.example/"},
        {"", nullptr, ""},
        {"", "\n", ""},
        {"file:///etc/passwd", nullptr, "", R"("file:///etc/passwd" from --backend is not an http://)"},
        {"", "ftp://kept.example/", "", R"("ftp://kept.example/" from )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " / " + (c.setting ? c.setting : "(none)"));
        std::filesystem::remove(data / "backend.txt");
        if (c.setting) data.Write("backend.txt", c.setting);
        Platform::LogCapture log;
        EXPECT_EQ(ResolveBackendUrl(c.flag, data.Path()), c.address);
        if (c.refusal) {
            EXPECT_TRUE(log.ContainsError(c.refusal));
        }
    }
}

TEST(BackendAddress, ARefusedAddressIsReported) {
    Platform::LogCapture log;
    EXPECT_EQ(ResolveBackendUrl("javascript:alert(1)", {}), "");
    EXPECT_TRUE(log.ContainsError("javascript:alert(1)"));
}

}  // namespace
}  // namespace Brisvale::Tests
