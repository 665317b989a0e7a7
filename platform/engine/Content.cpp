/*
 * Maps content paths to files under one root folder and reads them as bytes, text or JSON. Exists,
 * ReadBytes and List start from Resolve, while ReadText builds on ReadBytes and ReadJson on
 * ReadText, so a path that Resolve refuses is refused by them all. The root and the record cache
 * are function-level statics, put back to their starting state by the reset registered here.
 */
#include "platform/engine/Content.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = "content";
    return root;
}

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Content", [] {
        RootPath() = "content";
        // Records are cached by content path without the root, so they are dropped along with it.
        // Pointers obtained from Records::Load end here.
        Records::ClearCache();
    });

}  // namespace

void Content::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
}

const std::filesystem::path& Content::Root() {
    return RootPath();
}

std::filesystem::path Content::Resolve(const std::string& contentPath) {
    std::filesystem::path relative(contentPath);
    // Joining an absolute path would replace the root instead of extending it.
    if (contentPath.empty() || relative.is_absolute()) {
        return {};
    }
    // Compares whole path parts without touching the disk: "Items/../a.json" is refused although
    // it would stay inside, while "a..b.json" passes.
    for (const auto& part : relative) {
        if (part == "..") {
            return {};  // content paths never leave the content folder
        }
    }
    return RootPath() / relative;
}

bool Content::Exists(const std::string& contentPath) {
    auto file = Resolve(contentPath);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool Content::ReadBytes(const std::string& contentPath, std::vector<unsigned char>& out) {
    auto file = Resolve(contentPath);
    std::error_code ec;
    // A folder opens as a stream on this system and then fails inside the first read.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        return false;
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return false;
        }
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The stream can open and still fail during the read, so success is decided only after the
        // last byte.
        return !in.bad();
    } catch (const std::exception&) {
        // Reading can still fail under the stream (a file removed or unreadable meanwhile).
        out.clear();
        return false;
    }
}

bool Content::ReadText(const std::string& contentPath, std::string& out) {
    std::vector<unsigned char> bytes;
    if (!ReadBytes(contentPath, bytes)) {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

Json Content::ReadJson(const std::string& contentPath, std::string& error) {
    std::string text;
    if (!ReadText(contentPath, text)) {
        error = contentPath + ": (top): expected a readable file under " + RootPath().string();
        return nullptr;
    }
    // The one place where content text becomes JSON: whatever the parser throws (bad syntax,
    // a number beyond the range of a double, nesting too deep for memory) is a content error.
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        error = contentPath + ": (top): expected valid JSON (" + e.what() + ")";
        return nullptr;
    }
}

std::vector<std::string> Content::List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    auto dir = Resolve(folder);
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
        return out;
    }
    // The error-code forms end the walk instead of throwing when a folder cannot be opened or
    // stepped through; the files found so far are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        // The extension includes its dot and is compared exactly, so ".json" does not match
        // "A.JSON".
        if (it->is_regular_file() && it->path().extension() == extension) {
            // Made relative to the root with forward slashes, as Resolve takes it: listing "Items"
            // can give "Items/Tops/Shirt.json".
            out.push_back(std::filesystem::relative(it->path(), RootPath()).generic_string());
        }
    }
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, std::unique_ptr<Records::HolderBase>>& Records::Cache() {
    // Each holder is its own heap object, so record pointers stay valid while more records are
    // added, until their entry is erased or the cache cleared.
    static std::map<std::string, std::unique_ptr<HolderBase>> cache;
    return cache;
}

void FieldTraits<TemplateRef>::Load(const Json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
    } else if (!j.is_string()) {
        ctx.Fail("a content path of a template");
    } else if (!Content::Exists(j.get<std::string>())) {
        // Only the file's presence is checked, not what it holds. On a failure the field keeps its
        // earlier value, whereas null empties it.
        ctx.Fail("a template file that exists, got \"" + j.get<std::string>() + "\"");
    } else {
        v.Path = j.get<std::string>();
    }
}

}  // namespace Engine
