// Native message boxes of the device: a two-button dialog, a one-button message, and
// dismissing whatever is open.
#pragma once

#include <string>

namespace NativeMessages {

class IMessagesPlatform {
public:
    virtual ~IMessagesPlatform() = default;
    virtual void ShowDialog(const std::string& title, const std::string& message,
                            const std::string& yes, const std::string& no) = 0;
    virtual void ShowMessage(const std::string& title, const std::string& message,
                             const std::string& ok) = 0;
    virtual void HideAllPopUps() = 0;
};

}  // namespace NativeMessages
