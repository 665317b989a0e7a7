// lugora_levels: builds a world's Level and World records from its plan file and checks the
// content folder's levels, worlds and item kinds.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelValidator.h"

namespace {

constexpr const char* Usage =
    "usage:\n"
    "  lugora_levels build <content-dir> <plan.json> [level-index ...]\n"
    "  lugora_levels check <content-dir>\n"
    "build writes the plan's Level records (all, or the listed indexes) and its World record;\n"
    "check reports every problem of the content's levels, worlds and item kinds.\n";

int UsageError() {
    std::fputs(Usage, stderr);
    return 2;
}

// Problems go to standard output with a count at the end. The exit code is 1 if there are any, so
// scripts can rely on it.
int Check() {
    const std::vector<std::string> problems = Tools::Levels::LevelValidator::CheckContent();
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    std::printf("%zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

// Indexes are parsed before the plan is loaded, so a mistyped one ends the run before anything is
// built.
int Build(const std::string& planPath, const std::vector<std::string>& indexes) {
    std::vector<int> only;
    for (const std::string& text : indexes) {
        int index = 0;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), index);
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "12x" parses as 12 but is refused.
        if (status != std::errc() || end != text.data() + text.size()) {
            std::fprintf(stderr, "lugora_levels: not a level index: %s\n", text.c_str());
            return 2;
        }
        only.push_back(index);
    }
    Tools::Levels::WorldPlan plan;
    std::string error;
    if (!Tools::Levels::WorldPlan::Load(planPath, plan, error)) {
        std::fprintf(stderr, "lugora_levels: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> log;
    const bool ok = Tools::Levels::LevelBuilder::BuildAll(plan, only, log);
    // The log is printed whether or not the build succeeded. A failed build returns 1, while bad
    // arguments or an unreadable plan return 2.
    for (const std::string& line : log) {
        std::printf("%s\n", line.c_str());
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        return UsageError();
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[1], ec)) {
        std::fprintf(stderr, "lugora_levels: no content folder %s\n", args[1].c_str());
        return 2;
    }
    // Must come before either command: CheckContent takes no folder argument and depends on this
    // root.
    Engine::Content::SetRoot(args[1]);
    if (args[0] == "check" && args.size() == 2) {
        return Check();
    }
    if (args[0] == "build" && args.size() >= 3) {
        // With exactly three arguments the index list is empty, which stands for all the plan's
        // levels.
        return Build(args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    }
    return UsageError();
}
