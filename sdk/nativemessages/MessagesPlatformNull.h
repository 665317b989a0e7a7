// The message boxes of a platform without native ones: every request is an error line.
#pragma once

#include <memory>

#include "sdk/nativemessages/IMessagesPlatform.h"

namespace NativeMessages {

class MessagesPlatformNull : public IMessagesPlatform {
public:
    void ShowDialog(const std::string& title, const std::string& message, const std::string& yes,
                    const std::string& no) override;
    void ShowMessage(const std::string& title, const std::string& message,
                     const std::string& ok) override;
    void HideAllPopUps() override;
};

class MessagesPlatformFactory {
public:
    static std::unique_ptr<IMessagesPlatform> Create();
};

}  // namespace NativeMessages
