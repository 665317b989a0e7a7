// The downloaded configuration document: decoding by key name, then parsing into typed values.
#include "sdk/config/Configuration.h"
#include "sdk/config/ConfigurationJson.h"
#include "sdk/config/ConfigurationParser.h"
#include "tests/fuzz/FuzzSupport.h"

// Parsing and re-serializing run only on input that decoded. Results and error text are ignored,
// since rejecting malformed bytes is a normal outcome; a run fails only by crashing, hanging or
// tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    corvel::Config::ConfigurationJson json;
    std::string error;
    if (corvel::Config::ConfigurationJson::Decode(std::string(Fuzzing::AsText(data, size)), json,
                                                  error)) {
        corvel::Config::Configuration configuration;
        corvel::Config::ConfigurationParser::Parse(json, configuration);
        json.ToIndentedText();
    }
    return 0;
}
