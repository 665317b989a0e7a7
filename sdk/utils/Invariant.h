// Culture-independent text-to-value conversion of the configuration's values: integers as an
// optional sign and decimal digits, numbers with "." as the decimal point, both with optional
// surrounding white space. A failure comes with a description for the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvel::Utils {

class Invariant {
public:
    static bool TryParse(std::string_view text, std::int32_t& value, std::string& error);
    static bool TryParse(std::string_view text, std::int64_t& value, std::string& error);
    // Finite values only: infinities and NaN are refused.
    static bool TryParse(std::string_view text, double& value, std::string& error);
    static bool TryParse(std::string_view text, float& value, std::string& error);
    // "true" or "false" in any letter case.
    static bool TryParse(std::string_view text, bool& value, std::string& error);
    // Text converts to itself.
    static bool TryParse(std::string_view text, std::string& value, std::string& error);
};

}  // namespace corvel::Utils
