// lugora_outline: traces collider outlines from sprites and keeps item and bag templates and
// item records in step with them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "tools/outline/OutlineCommands.h"

namespace {

constexpr const char* Usage =
    "usage:\n"
    "  lugora_outline item <content-dir> <sprite> <template> <record>\n"
    "  lugora_outline bag <content-dir> <bag-source.json> <template>\n"
    "  lugora_outline measure <content-dir> <record>\n"
    "sprite, template and record are content paths such as Sprites/Items/shirt.svg,\n"
    "templates/Items/Shirt.json and Items/Shirt.json\n";

// The exit code is 2 both here and for a missing content folder.
int UsageError() {
    std::fputs(Usage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name, so args[0] is the command and args[1] the content folder.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        return UsageError();
    }
    // With an error code passed in, a lookup that fails reads as "not a directory" instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(args[1], ec)) {
        std::fprintf(stderr, "lugora_outline: no content folder %s\n", args[1].c_str());
        return 2;
    }
    // Set before a command runs, because the remaining arguments are content paths rather than
    // file system paths.
    Engine::Content::SetRoot(args[1]);
    const std::string& command = args[0];
    // The count includes the command and the folder: three paths make five. A known command with
    // the wrong count falls through to the usage text.
    if (command == "item" && args.size() == 5) {
        return Tools::Outline::TraceItem(args[2], args[3], args[4]);
    }
    if (command == "bag" && args.size() == 4) {
        return Tools::Outline::BuildBag(args[2], args[3]);
    }
    if (command == "measure" && args.size() == 3) {
        return Tools::Outline::MeasureRecord(args[2]);
    }
    return UsageError();
}
