// The options of the `lugora` program. Parsing never exits: a bad option gives a one-line
// message and the caller exits with code 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Main {

struct CommandLine {
    bool ShowHelp = false;  // --help: print Help() and exit
    bool Headless = false;
    std::optional<double> Seconds;
    std::string DataDir;
    std::string ContentDir = "content";
    int ScreenWidth = 0;  // 0: the backend's default
    int ScreenHeight = 0;
    std::string InputFile;
    // --autoplay N: the player bot finishes N levels; 0: no bot.
    int Autoplay = 0;
    // The device language to pretend ("fr", "pt_BR", "Russian"); empty: the environment's.
    std::string Language;
    // Content-delivery host for the publisher SDK; empty: the one in settings.json.
    std::string CdnUrl;
    // What the ad service reports about consent rules in the player's region ("applies",
    // "does_not_apply", "not_determined"); empty: services.json's "consentDialogState".
    std::string ConsentRegion;
    // The ad service's remote variable "ad_frequency"; none: services.json's variables.
    std::optional<std::string> AdFrequency;
    std::string DumpFile;
    // Frame statistics written at exit.
    std::string StatsFile;
    std::string ScreenshotFile;
    // Game time of the screenshot's frame; none: the last frame of the run.
    std::optional<double> ScreenshotAt;

    // False with `error` set on an unknown option, a missing or malformed value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    // One line: the options' names.
    static std::string Usage();
    // The usage line, what every option does, and an example.
    static std::string Help();
};

}  // namespace Main
