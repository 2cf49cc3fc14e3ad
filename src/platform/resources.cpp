// Stored resources: the root folder, safe resolution of resource paths, text and JSON loading.
#include "platform/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/debug_log.h"
#include "platform/json_reader.h"

namespace Brisvale::Platform {

namespace {

constexpr const char* kExtensions[] = {".json", ".txt"};

std::filesystem::path DefaultRoot() {
    const char* fromEnvironment = std::getenv("BRISVALE_RESOURCES");
    // A variable that is set but empty counts as unset.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : BRISVALE_RESOURCE_DIR;
}

std::filesystem::path& RootFolder() {
    // Set up on first use, so a later change of the environment variable has no effect until
    // SetRoot is called with an empty path.
    static std::filesystem::path root = DefaultRoot();
    return root;
}

// Resource paths also come from data files, so one must never reach outside the root.
bool IsInsideRoot(std::string_view path, bool allowEmpty) {
    const char* fault = nullptr;
    if (path.empty()) {
        if (!allowEmpty) fault = "it is empty";
    } else if (path.front() == '/') {
        fault = "it is absolute";
    } else if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
        fault = "it holds a NUL or backslash";
    } else {
        // Whole segments are compared: "a/../b" is refused, while "a..b" is one ordinary segment.
        // The min turns a missing slash into the end of the path, and the step past it ends the
        // loop.
        for (std::size_t start = 0; start <= path.size();) {
            std::size_t end = std::min(path.find('/', start), path.size());
            if (path.substr(start, end - start) == "..") fault = "it has a \"..\" segment";
            start = end + 1;
        }
    }
    if (fault) Debug::LogError("Resources: refused the path \"" + std::string(path) + "\": " + fault);
    return !fault;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootFolder() = root.empty() ? DefaultRoot() : root;
}

const std::filesystem::path& Resources::Root() {
    return RootFolder();
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    // A refused path is logged, but a file that does not exist gives an empty result without a log
    // entry.
    if (!IsInsideRoot(path, false)) return std::nullopt;
    for (const char* extension : kExtensions) {
        std::filesystem::path file = RootFolder() / path;
        // Appends instead of replacing, so a dot in the name survives: "a.b" becomes "a.b.json".
        file += extension;
        // With an error code the check does not throw on a file system error; the next extension
        // is tried instead.
        std::error_code failure;
        if (std::filesystem::is_regular_file(file, failure)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<std::filesystem::path> file = Locate(path);
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<JsonNode> Resources::LoadJson(std::string_view path) {
    std::optional<std::filesystem::path> file = Locate(path);
    if (!file) return std::nullopt;
    std::optional<std::string> text = ReadFile(*file);
    if (!text) return std::nullopt;
    JsonNode document = JsonNode::Parse(*text);
    if (document.IsValid()) return document;
    // The parser is given only the text, so the file's name has to be added here.
    Debug::LogError(file->string() + ": " + document.Error());
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view prefix) {
    std::vector<std::string> found;
    // An empty folder is allowed here and lists the root itself.
    if (!IsInsideRoot(folder, true)) return found;
    std::string base(folder);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A folder that cannot be opened gives an empty list; an error part way ends the walk and
    // keeps the names found so far.
    std::error_code failure;
    for (std::filesystem::directory_iterator it(RootFolder() / base, failure), end; !failure && it != end;
         it.increment(failure)) {
        const std::filesystem::path& file = it->path();
        std::string extension = file.extension().string();
        std::string name = file.stem().string();
        bool loadable =
            std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
        std::error_code ignored;
        // The prefix is matched against the bare name, but the result includes the folder, so it
        // can be passed to Locate or the loaders as it is.
        if (loadable && name.starts_with(prefix) && it->is_regular_file(ignored))
            found.push_back(base.empty() ? name : base + "/" + name);
    }
    // Directory order is unspecified, and unique only removes neighbours. Sorting solves both:
    // "map.json" and "map.txt" leave a single "map".
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace Brisvale::Platform
