// Where the backend is: the address given on the command line, else the one kept in the data folder.
#include "backend/backend_address.h"

#include <fstream>

#include "platform/debug_log.h"

namespace Brisvale::Scripts::QEL {

namespace {

// Cuts the end first: a text of blanks alone is already empty when the start is sought, so the
// result is "".
std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

std::string ResolveBackendUrl(std::string_view given, const std::filesystem::path& dataFolder) {
    std::string address(given);
    std::string source = "--backend";
    if (address.empty() && !dataFolder.empty()) {
        const std::filesystem::path setting = dataFolder / BackendSettingFile;
        std::ifstream file(setting);
        // When no line can be read, `source` keeps its first value, but the address is then empty
        // and the error that names the source is not reached.
        if (file && std::getline(file, address)) source = setting.string();
        // Takes off spaces around the address and a "\r" left by a Windows line ending. An address
        // given by the caller is used untrimmed.
        address = Trimmed(address);
    }
    if (address.empty()) {
        Platform::Debug::Log("Backend: no address set; playing offline");
        return {};
    }
    // Tests the scheme alone; the rest of the address is not looked at.
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        Platform::Debug::LogError("Backend: \"" + address + "\" from " + source +
                                  " is not an http:// or https:// address; playing offline");
        return {};
    }
    Platform::Debug::Log("Backend: " + address);
    return address;
}

}  // namespace Brisvale::Scripts::QEL
