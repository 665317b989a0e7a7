/*
 * Checks which addresses the browser service agrees to open, and that a headless run writes the
 * opened ones to a file in the data folder instead. IsOpenable is tried alone on a table of
 * addresses, then Open is followed through to the recorded lines and the logged refusal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/Browser.h"
#include "tests/platform/services/ServicesFixture.h"

using Engine::Services::Browser;

namespace {

class BrowserService : public Testing::ServicesFixture {
protected:
    // Each line of the file is a JSON object of its own. A missing file gives an empty list, while
    // a line without "url" throws and fails the test.
    std::vector<std::string> RecordedUrls() const {
        std::vector<std::string> urls;
        std::ifstream in(DataFile("opened_urls.jsonl"));
        for (std::string line; std::getline(in, line);) {
            urls.push_back(Engine::Json::parse(line).at("url").get<std::string>());
        }
        return urls;
    }
};

TEST_F(BrowserService, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://lugora.example.com/privacy-policy", true},
        {"http://127.0.0.1:8765/a?b=c#d", true},
        {"HTTPS://Example.com", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/file", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\x7f", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Browser::IsOpenable(c.url), c.opens) << c.url;
    }
}

TEST_F(BrowserService, HeadlessEachOpenedAddressIsRecordedInOrderAndRefusedOnesAreNot) {
    Engine::LogCapture log;
    // The checks below read the record file, so the test stops here if addresses would go
    // elsewhere.
    ASSERT_EQ(Browser::CurrentTarget(), Browser::Target::Record);
    EXPECT_TRUE(Browser::Open("https://lugora.example.com/privacy-policy"));
    EXPECT_FALSE(Browser::Open("file:///etc/passwd"));
    // The quotes must be escaped when the line is written, or parsing it back would fail.
    EXPECT_TRUE(Browser::Open("http://127.0.0.1:8765/\"quoted\""));
    EXPECT_EQ(RecordedUrls(), (std::vector<std::string>{"https://lugora.example.com/privacy-policy",
                                                        "http://127.0.0.1:8765/\"quoted\""}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Browser: refused to open \"file:///etc/passwd\": only http and "
                             "https addresses open"));
}

}  // namespace
