/*
 * Turns the argument list into the fields of CommandLine. Parse walks the arguments once, picks a
 * branch by option name, pulls a value in through a small lambda and checks it there if the option
 * has a fixed form. Failures come back as false with a message; nothing here prints or exits. A
 * new option needs its branch in Parse and its text in both Usage and Help, which are written by
 * hand.
 */
#include "app/CommandLine.h"

#include "platform/engine/SystemLanguage.h"
#include "platform/services/applovin/MaxSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Main {
namespace {

// The whole text must be a number: "5s" fails because strtod stops at the s, while "1e3" passes as
// 1000. The empty text needs its own test, since strtod then stops at the start, which is also the
// end. out is written even on failure, so callers pass a local.
bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "inf" and "nan" parse too; neither is a run length or a game time.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    // from_chars takes no leading space or plus sign, reports overflow through ec, and stops at
    // the first foreign character, which the ptr test turns into a failure. "1080x1920" passes;
    // "x1920" fails on its empty width, and "10x20x30" on the second x.
    auto parse = [](const char* begin, const char* end, int& out) {
        auto [ptr, ec] = std::from_chars(begin, end, out);
        return ec == std::errc() && ptr == end && out > 0 && out <= 16384;
    };
    // Width is stored before height is looked at, so a failed call may leave one of them changed.
    return parse(text.data(), text.data() + x, width) &&
           parse(text.data() + x + 1, text.data() + text.size(), height);
}

}  // namespace

std::string CommandLine::Usage() {
    return "usage: lugora [--headless] [--seconds S] [--data-dir DIR] [--content DIR] "
           "[--screen WxH] [--language CODE] [--cdn URL] [--consent STATE] [--ad-frequency V] "
           "[--input FILE] [--autoplay N] [--dump FILE] [--stats FILE] [--screenshot FILE [--at "
           "S]] [--help]";
}

std::string CommandLine::Help() {
    return Usage() +
           "\n"
           "Plays Lugora in a window; drag the items into the bags with the mouse, Escape goes "
           "back.\n"
           "  --headless           no window: a fixed 1/60 s clock, as fast as it goes\n"
           "  --seconds S          stop after S seconds of game time (headless default: 10)\n"
           "  --data-dir DIR       saved progress and logs (default: $XDG_DATA_HOME/lugora)\n"
           "  --content DIR        the content folder (default: ./content, so pass it when "
           "running\n"
           "                       outside the repository)\n"
           "  --screen WxH         pretend this screen size in pixels\n"
           "  --language CODE      pretend this device language (fr, pt_BR, ...)\n"
           "  --cdn URL            the publisher SDK's content host (http://, https://, "
           "file://)\n"
           "  --consent STATE      what the ad service says of consent rules here: applies,\n"
           "                       does_not_apply or not_determined (default: services.json)\n"
           "  --ad-frequency V     the ad service's \"ad_frequency\" variable (1, 2, 3, ...)\n"
           "  --input FILE         timed pointer and back events, JSON lines\n"
           "  --autoplay N         a bot plays N levels through the pointer, one line per "
           "level;\n"
           "                       exit code 0 when all N were finished (no time limit "
           "headless)\n"
           "  --dump FILE          write the scene as JSON at exit\n"
           "  --stats FILE         write the frame count, the median, 99th-percentile and "
           "largest\n"
           "                       frame cost and the time to the first frame as JSON at exit\n"
           "  --screenshot FILE    write the last frame (or the one at --at S) as PNG\n"
           "  --help               print this and exit\n"
           "Example: lugora --headless --seconds 5 --screenshot shot.png\n";
}

// Fields are written as options are met, so an option given twice keeps the last value, and after
// a failure the object still holds what was read before the error.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves i past
        // it so the loop doesn't read it as an option. arg still names the option afterwards,
        // because it refers to the element and not to i.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // This just sets the flag: the rest is still parsed, so a bad option after --help
            // gives an error all the same.
            ShowHelp = true;
        } else if (arg == "--headless") {
            Headless = true;
        } else if (arg == "--seconds") {
            double seconds = 0.0;
            if (!value(text)) {
                return false;
            }
            if (!ParseSeconds(text, seconds)) {
                error = "--seconds expects a number of seconds, 0 or more, got \"" + text + "\"";
                return false;
            }
            Seconds = seconds;
        } else if (arg == "--language") {
            if (!value(Language)) {
                return false;
            }
            Engine::SystemLanguage language;
            // The parsed language is dropped: the call tests the text, and the text itself is what
            // the field keeps.
            if (!Engine::Device::ParseLanguage(Language, language)) {
                error = "--language expects a language code such as fr or pt_BR, got \"" +
                        Language + "\"";
                return false;
            }
        } else if (arg == "--cdn") {
            if (!value(CdnUrl)) {
                return false;
            }
            // rfind with position 0 can match just at the start, which makes it a prefix test.
            // What follows the scheme isn't looked at here.
            if (CdnUrl.rfind("http://", 0) != 0 && CdnUrl.rfind("https://", 0) != 0 &&
                CdnUrl.rfind("file://", 0) != 0) {
                error =
                    "--cdn expects an http://, https:// or file:// address, got \"" + CdnUrl + "\"";
                return false;
            }
        } else if (arg == "--consent") {
            if (!value(ConsentRegion)) {
                return false;
            }
            Engine::Max::ConsentDialogState state;
            if (!Engine::Max::MaxSettings::ParseConsentDialogState(ConsentRegion, state)) {
                error = "--consent expects applies, does_not_apply or not_determined, got \"" +
                        ConsentRegion + "\"";
                return false;
            }
        } else if (arg == "--ad-frequency") {
            if (!value(text)) {
                return false;
            }
            // Kept as text with no check of its form; the optional tells an option that was given
            // from one that wasn't.
            AdFrequency = text;
        } else if (arg == "--data-dir") {
            if (!value(DataDir)) {
                return false;
            }
        } else if (arg == "--content") {
            if (!value(ContentDir)) {
                return false;
            }
        } else if (arg == "--screen") {
            if (!value(text)) {
                return false;
            }
            if (!ParseSize(text, ScreenWidth, ScreenHeight)) {
                error = "--screen expects WIDTHxHEIGHT in pixels, got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--input") {
            if (!value(InputFile)) {
                return false;
            }
            std::error_code ec;
            // The trial open also catches a file that exists but can't be read, and passing ec
            // keeps a failing lookup from throwing.
            if (!std::filesystem::is_regular_file(InputFile, ec) || !std::ifstream(InputFile)) {
                error = "--input expects a readable file, got \"" + InputFile + "\"";
                return false;
            }
        } else if (arg == "--autoplay") {
            if (!value(text)) {
                return false;
            }
            const auto [end, ec] =
                std::from_chars(text.data(), text.data() + text.size(), Autoplay);
            // 0 is refused because the field uses it to mean no bot. "5x" parses as 5 but stops
            // before the x, so the end test refuses it.
            if (ec != std::errc() || end != text.data() + text.size() || Autoplay <= 0) {
                error = "--autoplay expects a number of levels, 1 or more, got \"" + text + "\"";
                return false;
            }
        } else if (arg == "--dump") {
            if (!value(DumpFile)) {
                return false;
            }
        } else if (arg == "--stats") {
            if (!value(StatsFile)) {
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(ScreenshotFile)) {
                return false;
            }
        } else if (arg == "--at") {
            double seconds = 0.0;
            if (!value(text)) {
                return false;
            }
            if (!ParseSeconds(text, seconds)) {
                error = "--at expects a game time in seconds, 0 or more, got \"" + text + "\"";
                return false;
            }
            ScreenshotAt = seconds;
        } else {
            error = "unknown option \"" + arg + "\"; " + Usage();
            return false;
        }
    }
    // Tested after the loop because the two options may come in either order.
    if (ScreenshotAt && ScreenshotFile.empty()) {
        error = "--at needs --screenshot FILE";
        return false;
    }
    return true;
}

}  // namespace Main
