#include "sdk/ads/AdsNetworkType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace corvel::Ads {
namespace {

// The C++ spelling "a::b::C" of the class, written "a.b.C".
std::string DottedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string_view name = status == 0 && demangled ? demangled.get() : type.name();
    // Built forwards rather than replaced in place, which the optimizer misreads as an
    // overlapping copy.
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t at = 0; at < name.size(); ++at) {
        if (name.substr(at, 2) == "::") {
            dotted += '.';
            ++at;
        } else {
            dotted += name[at];
        }
    }
    return dotted;
}

}  // namespace

AdsNetworkType::AdsNetworkType(const std::type_info& type)
    : _type(type), _fullName(DottedName(type)) {}

}  // namespace corvel::Ads
