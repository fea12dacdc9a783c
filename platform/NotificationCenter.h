#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/PropertyValue.h"

namespace tamsel::platform {

// A posted notification. `object` names the sender where the platform gives one as text (the
// distributed centre); `userInfo` carries the details (workspace notifications: the process id
// under WorkspaceKey::application, see Workspace.h).
struct Notification {
    std::string name;
    std::string object;
    PropertyValue::Dictionary userInfo;
};

// A handle for removing an observer; 0 is never a live token.
using ObserverToken = uint64_t;

// A notification centre (default, workspace or distributed). Observers are called on the main
// thread, on a later turn of the main run loop, never inside `post`; an observer removed before
// delivery is not called. `post` may be called from any thread.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    // Observes one notification name.
    virtual ObserverToken addObserver(std::string name,
                                      std::function<void(const Notification&)> handler) = 0;
    virtual void removeObserver(ObserverToken token) = 0;
    virtual void post(Notification notification) = 0;
};

// The names the program observes.
namespace NotificationName {
// Default centre.
inline constexpr const char* screenParametersChanged = "NSApplicationDidChangeScreenParametersNotification";
inline constexpr const char* metadataQueryDidFinishGathering = "NSMetadataQueryDidFinishGatheringNotification";
inline constexpr const char* windowDidResignKey = "NSWindowDidResignKeyNotification";
inline constexpr const char* menuDidBeginTracking = "NSMenuDidBeginTrackingNotification";
inline constexpr const char* menuDidEndTracking = "NSMenuDidEndTrackingNotification";
// Workspace centre.
inline constexpr const char* didLaunchApplication = "NSWorkspaceDidLaunchApplicationNotification";
inline constexpr const char* didTerminateApplication = "NSWorkspaceDidTerminateApplicationNotification";
inline constexpr const char* didActivateApplication = "NSWorkspaceDidActivateApplicationNotification";
inline constexpr const char* didDeactivateApplication = "NSWorkspaceDidDeactivateApplicationNotification";
inline constexpr const char* didHideApplication = "NSWorkspaceDidHideApplicationNotification";
inline constexpr const char* didUnhideApplication = "NSWorkspaceDidUnhideApplicationNotification";
inline constexpr const char* activeSpaceDidChange = "NSWorkspaceActiveSpaceDidChangeNotification";
// Distributed centre.
inline constexpr const char* interfaceThemeChanged = "AppleInterfaceThemeChangedNotification";
inline constexpr const char* menuBarHidingChanged = "AppleInterfaceMenuBarHidingChangedNotification";
inline constexpr const char* selectedInputSourceChanged = "com.apple.Carbon.TISNotifySelectedKeyboardInputSourceChanged";
}  // namespace NotificationName

}  // namespace tamsel::platform
