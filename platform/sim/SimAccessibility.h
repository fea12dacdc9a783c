#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The attribute names the simulated accessibility tells apart, each told from a name once per read.
enum class SimAttribute : uint8_t;

// The accessibility interface of the simulated Mac, over the desktop's applications and windows.
//
// Elements: the application ("AXApplication": AXTitle, AXWindows, AXFocusedWindow,
// AXMainWindow, AXFrontmost and AXHidden, both settable, AXChildren), each window ("AXWindow":
// AXSubrole, AXTitle, AXPosition, AXSize, AXMinimized, AXFullScreen, AXMain, AXFocused,
// AXDocument, AXCloseButton, AXMinimizeButton, AXZoomButton, AXFullScreenButton, AXParent,
// AXChildren, AXIdentifier; action AXRaise), its title-bar buttons ("AXButton": AXSubrole,
// AXWindow, AXParent, AXEnabled, AXPosition, AXSize; action AXPress; centred `titleButtonCenter`
// below the top from the left), the application's toolbar buttons in the title area at the
// right ("AXButton" without subrole, one per `toolbarButtons`) and the title between them
// ("AXStaticText": AXValue, and AXWindow and AXParent both the window). An application with
// menu-bar items has AXExtrasMenuBar ("AXMenuBar": AXChildren, AXParent), whose children
// ("AXMenuBarItem", subrole "AXMenuExtra": AXPosition, AXSize, AXIdentifier, AXDescription,
// AXTitle, AXHelp, AXParent; action AXPress, failing for an item that refuses it) are its items
// left to right; without items it has none (`noValue`). The element at a
// position is the deepest one: a button or the title, else the window. An attribute an element does not have is
// `attributeUnsupported`; one it has without a value (no focused window, no document) is
// `noValue`. Elements of a closed window or an ended application are `invalidUIElement`.
//
// Writes honour the window's knobs: a window that is not movable or resizable, or in full
// screen, refuses position or size (`cannotComplete`); a size outside its limits is clamped
// (the write succeeds, the read-back differs); a window that refuses to minimize refuses
// "AXMinimized"; "AXFrontmost" asks the application to come forward as its activation knob
// allows and always answers success.
//
// A hung application answers nothing: each call waits the element's messaging time-out (6 s
// unless set) through the waiter and fails with `cannotComplete`. The simulated Mac's waiter
// moves the virtual clock on, as a blocked thread would see it.
//
// The Dock (its process id while it runs) has one "AXList" of tiles ("AXDockItem", subrole
// "AXApplicationDockItem": AXTitle, AXURL, AXStatusLabel (its badge), AXPosition, AXSize,
// AXChildren; action
// AXShowMenu). After "AXShowMenu" the tile's children hold its "AXMenu" (action AXCancel),
// whose items ("AXMenuItem": AXTitle, AXEnabled, AXMenuItemMarkChar, AXChildren with a
// submenu; action AXPress) appear over several reads of the menu's children, as the
// desktop's Dock adds them.
class SimAccessibility final : public platform::Accessibility {
public:
    explicit SimAccessibility(SimDesktop& desktop);
    ~SimAccessibility() override;
    SimAccessibility(const SimAccessibility&) = delete;
    SimAccessibility& operator=(const SimAccessibility&) = delete;

    bool isProcessTrusted() const override;
    bool isProcessTrustedWithOptions(bool prompt) override;
    platform::AXUIElement createApplication(int32_t pid) override;
    platform::AXUIElement createSystemWide() override;
    platform::AXResult<int32_t> pid(const platform::AXUIElement& element) const override;
    platform::AXError setMessagingTimeout(const platform::AXUIElement& element, double seconds) override;
    platform::AXResult<platform::AXAttributeValue> copyAttributeValue(const platform::AXUIElement& element,
                                                                      std::string_view attribute) override;
    platform::AXResult<AXAttributeValues> copyMultipleAttributeValues(
        const platform::AXUIElement& element, std::span<const std::string_view> attributes) override;
    platform::AXError copyMultipleAttributeValuesInto(const platform::AXUIElement& element,
                                                      std::span<const std::string_view> attributes,
                                                      AXAttributeValues& values) override;
    platform::AXResult<bool> isAttributeSettable(const platform::AXUIElement& element,
                                                 std::string_view attribute) override;
    platform::AXError setAttributeValue(const platform::AXUIElement& element, std::string_view attribute,
                                        const platform::AXAttributeValue& value) override;
    platform::AXError performAction(const platform::AXUIElement& element, std::string_view action) override;
    platform::AXResult<platform::AXUIElement> copyElementAtPosition(const platform::AXUIElement& element, float x,
                                                                    float y) override;
    platform::AXResult<std::shared_ptr<platform::AXObserver>> createObserver(
        int32_t pid, platform::AXObserverCallback callback) override;

    // Knobs and records.
    // Grants or withdraws trust at once; while withdrawn every call fails with `apiDisabled`
    // and no notification is delivered.
    void setTrusted(bool trusted);
    int prompts() const;  // trust checks that asked the user
    // Called with the seconds a call to a hung application waits.
    void setWaiter(std::function<void(double seconds)> waiter);
    struct Wait {
        int32_t pid = 0;
        double seconds = 0;
    };
    // The waits and requests below are kept only while recording (a test asks).
    void record(bool on = true);
    std::vector<Wait> waits() const;
    // What the program asked of elements the simulation knows, in order, whatever came of it:
    // every action performed and every attribute written.
    struct Request {
        int32_t pid = 0;
        uint64_t window = 0;  // the serial of the window (or of a button's window); 0: the application
        std::string name;     // the action or the attribute
        std::optional<platform::AXAttributeValue> value;  // what was written; none for an action
        std::optional<uint64_t> menuBarExtra;  // the index of the menu-bar item among its application's
    };
    std::vector<Request> requests() const;
    // The element of a window, as the application hands it out.
    platform::AXUIElement windowElement(uint64_t serial) const;
    // Observers still alive, and their registrations (notification names) on any element.
    size_t observerCount() const;
    std::multiset<std::string> registrations(int32_t pid) const;

    class Observer;

private:
    struct Node;
    const Node* node(const platform::AXUIElement& element) const;
    platform::AXError reach(const Node& node);
    platform::AXError reachLocked(const Node& node, SimDesktop::Lock& guard, const SimApp*& app, const SimWindow*& window);
    platform::AXError timeOut(const Node& node);
    platform::AXResult<platform::AXAttributeValue> attributeLocked(const Node& node, const SimApp& app,
                                                                   const SimWindow* window,
                                                                   std::string_view attribute, bool& slow);
    // The same for a window, its attribute told apart already.
    platform::AXResult<platform::AXAttributeValue> windowAttributeLocked(const SimApp& app, const SimWindow& window,
                                                                         SimAttribute attribute, bool& slow) const;
    void note(const Node& node, std::string_view name, std::optional<platform::AXAttributeValue> value);
    platform::AXUIElement makeElement(int kind, int32_t pid, uint64_t serial, uint64_t hash) const;
    platform::AXUIElement appElement(int32_t pid) const;
    platform::AXUIElement buttonElement(const SimWindow& window, int kind) const;
    platform::AXUIElement extrasElement(int32_t pid, int kind, uint64_t index) const;
    void deliver(const SimDesktop::AXTarget& target, const std::string& notification);
    // The Dock's elements: its application, tile list, tiles, menus and menu items.
    bool isDockNode(const Node& node) const;
    platform::AXResult<platform::AXAttributeValue> dockAttribute(const Node& node, std::string_view attribute);
    platform::AXError dockAction(const Node& node, std::string_view action);
    size_t dockTileCount() const;

    SimDesktop& desktop_;
    mutable std::mutex mutex_;
    std::atomic<bool> trusted_{true};  // read by every call
    int prompts_ = 0;
    double defaultTimeout_ = 6.0;
    std::function<void(double)> waiter_;
    bool recording_ = false;
    std::vector<Wait> waits_;
    std::vector<Request> requests_;
    // Each observer with its process: a notification goes to a few of many observers.
    struct HeldObserver {
        int32_t pid = 0;
        std::weak_ptr<Observer> observer;
    };
    std::vector<HeldObserver> observers_;
};

}  // namespace tamsel::sim
