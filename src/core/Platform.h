#pragma once
// The interfaces a platform backend implements for the core. The core calls
// them; it never includes a platform header.

#include <cstdint>
#include <optional>
#include <string>

namespace soothe {

// Calls into the host application (the store SDK around the game on a phone).
// Method names are the host's; arguments are none, one int or one text.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // True when a host application is attached (the phone build, or a stand-in).
    virtual bool attached() const = 0;
    virtual void callVoid(const std::string& method) = 0;
    virtual void callVoid(const std::string& method, int32_t arg) = 0;
    virtual void callVoid(const std::string& method, const std::string& arg) = 0;
    virtual int32_t callInt(const std::string& method) = 0;
    virtual bool callBool(const std::string& method) = 0;
    virtual std::string callText(const std::string& method) = 0;
};

// Services of the application around the game.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void quit(int exitCode) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string applicationId() const = 0;
};

}  // namespace soothe
