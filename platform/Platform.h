#pragma once

// How services reach the Mac. `Platform` is a plain struct of pointers, one per interface of
// this folder; it is filled once, by the program from host and simulated parts and in tests by
// `sim::SimMac::platform()`, and every service takes it (by value or const reference) in its
// constructor and keeps it. A pointer that is set stays valid for the life of the program;
// a service uses only the interfaces it needs. A new interface is declared here and given a
// member below, and the simulated Mac fills it.

namespace tamsel::platform {

// Runtime
class Clock;
class RunLoop;
class Queues;
class NotificationCenter;
// Stored state
class UserDefaultsSystem;
class FileSystem;
// This program and the system around it
class Application;
class ProcessInfo;
class ProcessLauncher;
class LoginItems;
class SystemLog;
class Beeper;
class Allocator;
class Icons;
class Identifiers;
class Sleeper;
// What the program shows
class AlertPresenter;
class PanelPresenter;
class MenuPresenter;
// The desktop and system services, defined as the layer grows
class Workspace;
class Accessibility;
class WindowServer;
class Screens;
class Events;
class HotKeys;
class ScreenCapture;
class InputSources;
class Audio;
class NetworkStatus;
class PowerSources;
class Location;
class Weather;
class AppleEvents;
class Kernel;
class Spotlight;
class UniformTypes;
class Http;
class Appearance;
class Pasteboard;
class StatusBar;
class Materials;

struct Platform {
    Clock* clock = nullptr;
    RunLoop* mainLoop = nullptr;
    Queues* queues = nullptr;
    NotificationCenter* notifications = nullptr;             // the default centre
    NotificationCenter* workspaceNotifications = nullptr;
    NotificationCenter* distributedNotifications = nullptr;

    UserDefaultsSystem* defaults = nullptr;
    FileSystem* files = nullptr;

    Application* application = nullptr;
    ProcessInfo* processInfo = nullptr;
    ProcessLauncher* processes = nullptr;
    LoginItems* loginItems = nullptr;
    SystemLog* systemLog = nullptr;
    Beeper* beeper = nullptr;
    Allocator* allocator = nullptr;
    Icons* icons = nullptr;
    Identifiers* identifiers = nullptr;
    Sleeper* sleeper = nullptr;

    AlertPresenter* alerts = nullptr;
    PanelPresenter* panels = nullptr;
    MenuPresenter* menus = nullptr;

    Workspace* workspace = nullptr;
    Accessibility* accessibility = nullptr;
    WindowServer* windowServer = nullptr;
    Screens* screens = nullptr;
    Events* events = nullptr;
    HotKeys* hotKeys = nullptr;
    ScreenCapture* screenCapture = nullptr;
    InputSources* inputSources = nullptr;
    Audio* audio = nullptr;
    NetworkStatus* network = nullptr;
    PowerSources* power = nullptr;
    Location* location = nullptr;
    Weather* weather = nullptr;
    AppleEvents* appleEvents = nullptr;
    Kernel* kernel = nullptr;
    Spotlight* spotlight = nullptr;
    UniformTypes* uniformTypes = nullptr;
    Http* http = nullptr;
    Appearance* appearance = nullptr;
    Pasteboard* pasteboard = nullptr;
    StatusBar* statusBar = nullptr;
    Materials* materials = nullptr;
};

}  // namespace tamsel::platform
