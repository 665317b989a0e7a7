// Names an ad network adapter class: what a network name is bound to, and what an adapter
// instance is compared with. Its full name is the class's namespaces and name joined by dots.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace corvel::Ads {

class IAdsNetwork;

class AdsNetworkType {
public:
    template <typename T>
    static AdsNetworkType Of() {
        return AdsNetworkType(typeid(T));
    }
    // The class of `adapter` itself, not of a base it is seen through.
    template <typename T>
    static AdsNetworkType OfInstance(const T& adapter) {
        return AdsNetworkType(typeid(adapter));
    }

    // For example "corvel.Ads.Networks.ApplovinMaxSdk.AdsNetworkApplovinMaxSdk".
    const std::string& FullName() const { return _fullName; }
    bool operator==(const AdsNetworkType& other) const { return _type == other._type; }

private:
    explicit AdsNetworkType(const std::type_info& type);

    std::type_index _type;
    std::string _fullName;
};

}  // namespace corvel::Ads
