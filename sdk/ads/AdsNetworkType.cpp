#include "sdk/ads/AdsNetworkType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace corvel::Ads {
namespace {

// The C++ spelling "a::b::C" of the class, written "a.b.C".
std::string DottedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace

AdsNetworkType::AdsNetworkType(const std::type_info& type)
    : _type(type), _fullName(DottedName(type)) {}

}  // namespace corvel::Ads
