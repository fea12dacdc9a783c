/*
 * Holds the taskbar settings' defaults, theme presets and JSON form. One list of keys and fields
 * drives both directions: a Writer visitor copies each field out, and a Reader visitor fills a
 * default-constructed object, leaving most fields alone when their key is missing or unusable. The
 * visiting order matters, because the search style falls back on the theme read before it. The
 * templates are instantiated at the end for the two JSON types in use.
 */
#include "core/TaskbarSettings.h"

#include <algorithm>
#include <type_traits>

#include "core/Json.h"

namespace tamsel {

namespace {

// Every stored key in the writer's order, with the field it holds. Writing and reading both
// walk this one list, so they cannot drift apart.
template <class S, class Visitor>
void visitStoredFields(S& s, Visitor&& v) {
    v("showTaskbar", s.showTaskbar);
    // Must stay ahead of "searchStyle", whose reader looks at the theme already stored in the
    // settings.
    v("theme", s.theme);
    v("edge", s.edge);
    v("alignment", s.alignment);
    v("size", s.size);
    v("grouping", s.grouping);
    v("showLabels", s.showLabels);
    v("autoHide", s.autoHide);
    v("clickActiveMinimizes", s.clickActiveMinimizes);
    v("searchStyle", s.searchStyle);
    v("showClock", s.showClock);
    v("showDesktopButton", s.showDesktopButton);
    // The key differs from the field name; renaming it would make settings stored under it fall
    // back to the default.
    v("showTamselMixer", s.showAudioShortcut);
    v("currentSpaceOnly", s.currentSpaceOnly);
    v("displayMode", s.displayMode);
    v("multiDisplayWindows", s.multiDisplayWindows);
    v("keepWindowsClear", s.keepWindowsClear);
    v("hoverPreview", s.hoverPreview);
    v("previewThumbnails", s.previewThumbnails);
    v("reduceMotion", s.reduceMotion);
    v("excludedBundleIDs", s.excludedBundleIDs);
    v("privateBundleIDs", s.privateBundleIDs);
    v("jumpListRecentFiles", s.jumpListRecentFiles);
    v("jumpListLength", s.jumpListLength);
    v("restoreWindowsOnReconnect", s.restoreWindowsOnReconnect);
    v("showInputSource", s.showInputSource);
    v("showQuickSettings", s.showQuickSettings);
    v("separateQuickLaunch", s.separateQuickLaunch);
    v("webSearchEngine", s.webSearchEngine);
    v("startKey", s.startKey);
    v("locked", s.locked);
    v("hideInsteadOfMinimize", s.hideInsteadOfMinimize);
    v("hideWindowlessApps", s.hideWindowlessApps);
    v("hideTaskbarForApps", s.hideTaskbarForApps);
    v("pinToDesktops", s.pinToDesktops);
    v("weatherEnabled", s.weatherEnabled);
    v("weatherPlace", s.weatherPlace);
    v("weatherUsesCurrentLocation", s.weatherUsesCurrentLocation);
    v("temperatureUnit", s.temperatureUnit);
    v("windowMenuOnTitleBar", s.windowMenuOnTitleBar);
    v("windowMenuExcludedApps", s.windowMenuExcludedApps);
    v("dockMenuItems", s.dockMenuItems);
    v("trayMenuBarIcons", s.trayMenuBarIcons);
    v("trayPinnedExtras", s.trayPinnedExtras);
    v("showResourceMeter", s.showResourceMeter);
    v("windowSwitcher", s.windowSwitcher);
    v("windowSwitcherCommandTab", s.windowSwitcherCommandTab);
    v("edgeSnap", s.edgeSnap);
}

// Overload resolution on the field's type picks how it is stored, so a field of a new type needs
// an overload here and in Reader.
struct Writer {
    OrderedJson& out;

    void operator()(const char* key, bool value) { out[key] = value; }
    void operator()(const char* key, int64_t value) { out[key] = value; }
    void operator()(const char* key, const std::vector<std::string>& value) { out[key] = value; }
    // The constraint keeps this template to enums, so it cannot compete for the optional or list
    // fields.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* key, E value) {
        // Stores the text rather than the underlying number, so the stored form does not depend on
        // the order of the enumerators.
        out[key] = toString(value);
    }
    void operator()(const char* key, const std::optional<WebSearchEngine>& value) {
        // An empty optional writes no key at all, and Reader turns a missing key back into an
        // empty optional.
        if (value) out[key] = toString(*value);
    }
    void operator()(const char* key, const std::optional<WeatherPlace>& value) {
        if (value) out[key] = value->toJson();
    }
};

// Fills the settings from one JSON object. Both members are references, so the object and the
// settings must outlive the visit.
template <class J>
struct Reader {
    const J& object;
    // The same object whose fields are being visited, so an overload can see what earlier keys
    // have set.
    TaskbarSettings& settings;

    // The field is assigned only after a successful read; otherwise it keeps the default it was
    // constructed with.
    void operator()(const char* key, bool& field) {
        if (const J* m = JsonRead::member(object, key))
            if (const auto v = JsonRead::flag(*m)) field = *v;
    }
    void operator()(const char* key, int64_t& field) {
        if (const J* m = JsonRead::member(object, key))
            if (const auto v = JsonRead::integer(*m)) field = *v;
    }
    // All or nothing: the list is built aside and one element that is not text leaves the field
    // untouched, so ["a", 5] keeps the default. An empty array is valid and does replace the
    // default, which lets a user clear a list that starts out filled.
    void operator()(const char* key, std::vector<std::string>& field) {
        const J* m = JsonRead::member(object, key);
        if (!m || !m->is_array()) return;
        std::vector<std::string> list;
        for (const auto& element : *m) {
            auto text = JsonRead::text(element);
            if (!text) return;
            list.push_back(std::move(*text));
        }
        field = std::move(list);
    }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* key, E& field) {
        if (const J* m = JsonRead::member(object, key))
            if (const auto v = caseFromJson<E>(*m)) field = *v;
    }
    // Read after the theme, which the fallback depends on.
    void operator()(const char*, SearchStyle& field) {
        // As a non-template, this overload is preferred to the enum template above. The key is
        // unused because decodeSearchStyle looks up both the current and the legacy key itself.
        field = TaskbarSettings::decodeSearchStyle(object, settings.theme);
    }
    // Unlike the plain fields, this one is always assigned: a missing or unknown value means
    // empty.
    void operator()(const char* key, std::optional<WebSearchEngine>& field) {
        const J* m = JsonRead::member(object, key);
        field = m ? caseFromJson<WebSearchEngine>(*m) : std::nullopt;
    }
    void operator()(const char* key, std::optional<WeatherPlace>& field) {
        const J* m = JsonRead::member(object, key);
        field = m ? WeatherPlace::fromJson(*m) : std::nullopt;
    }
};

}  // namespace

// The list is built on the first call, so a settings object constructed during static
// initialisation still gets it complete. Each settings object copies it into its own field, and
// editing that copy leaves the default as it is.
const std::vector<std::string>& TaskbarSettings::defaultHideTaskbarForApps() {
    static const std::vector<std::string> ids = {
        "com.microsoft.rdc.macos", "com.parallels.desktop.console", "com.vmware.fusion",
        "com.utmapp.UTM", "org.virtualbox.app.VirtualBoxVM", "com.p5sys.jump.mac.viewer",
        "com.edovia.screens.mac", "com.edovia.screens5.mac", "com.teamviewer.TeamViewer",
        "com.philandro.anydesk", "com.realvnc.vncviewer", "com.citrix.receiver.nomas",
        "com.lemonmojo.RoyalTSX.App",
    };
    return ids;
}

const std::vector<std::string>& TaskbarSettings::defaultPrivateBundleIDs() {
    static const std::vector<std::string> ids = {
        "com.1password.1password", "com.agilebits.onepassword7", "com.bitwarden.desktop",
        "com.apple.keychainaccess", "com.apple.Passwords", "com.lastpass.LastPass",
        "com.dashlane.dashlanephonefinal", "org.keepassxc.keepassxc",
    };
    return ids;
}

// The identifier must match an entry exactly, including case. The presence test comes first
// because dereferencing an empty optional is undefined.
bool TaskbarSettings::isPrivate(const std::optional<std::string>& bundleID) const {
    return bundleID && std::find(privateBundleIDs.begin(), privateBundleIDs.end(), *bundleID) != privateBundleIDs.end();
}

// Overwrites the user's own choices for alignment, size, grouping, labels and search; everything
// else, such as the edge and auto-hide, is kept. Reading stored settings does not go through here,
// so a stored theme does not reset stored layout choices.
void TaskbarSettings::applyTheme(TaskbarTheme newTheme) {
    theme = newTheme;
    // Without a default case, a compiler can warn when a new theme has no preset here.
    switch (newTheme) {
        case TaskbarTheme::windows11:
            alignment = TaskbarAlignment::center;
            size = TaskbarSize::large;
            grouping = GroupingMode::groupByApp;
            showLabels = false;
            searchStyle = SearchStyle::box;
            break;
        case TaskbarTheme::windows10:
            alignment = TaskbarAlignment::leading;
            size = TaskbarSize::medium;
            grouping = GroupingMode::groupByApp;
            showLabels = false;
            searchStyle = SearchStyle::box;
            break;
        case TaskbarTheme::windows7:
            alignment = TaskbarAlignment::leading;
            size = TaskbarSize::large;
            grouping = GroupingMode::groupByApp;
            showLabels = false;
            searchStyle = SearchStyle::hidden;
            break;
        case TaskbarTheme::windowsXP:
            alignment = TaskbarAlignment::leading;
            size = TaskbarSize::large;
            // The only preset that turns grouping off and labels on.
            grouping = GroupingMode::neverGroup;
            showLabels = true;
            searchStyle = SearchStyle::hidden;
            break;
    }
}

OrderedJson TaskbarSettings::toJson() const {
    OrderedJson out = OrderedJson::object();
    visitStoredFields(*this, Writer{out});
    return out;
}

template <class J>
std::optional<TaskbarSettings> TaskbarSettings::fromJson(const J& value) {
    if (!value.is_object()) return std::nullopt;
    TaskbarSettings settings;
    // The settings are passed twice on purpose: once as the fields to visit, once so that Reader
    // can consult the theme.
    visitStoredFields(settings, Reader<J>{value, settings});
    return settings;
}

// Each step is taken only if the one before gave nothing usable, so an unrecognised "searchStyle"
// still lets "showSearch" decide: true gives the box, false hides the search.
template <class J>
SearchStyle TaskbarSettings::decodeSearchStyle(const J& object, TaskbarTheme theme) {
    if (const J* m = JsonRead::member(object, "searchStyle"))
        if (const auto style = caseFromJson<SearchStyle>(*m)) return *style;
    if (const J* m = JsonRead::member(object, "showSearch"))
        if (const auto show = JsonRead::flag(*m)) return *show ? SearchStyle::box : SearchStyle::hidden;
    return defaultStyle(theme);
}

// The template bodies live in this file and the header declares these instantiations extern, so
// reading from another JSON type needs a line here and one there, or it will not link.
template std::optional<TaskbarSettings> TaskbarSettings::fromJson(const Json&);
template std::optional<TaskbarSettings> TaskbarSettings::fromJson(const OrderedJson&);
template SearchStyle TaskbarSettings::decodeSearchStyle(const Json&, TaskbarTheme);
template SearchStyle TaskbarSettings::decodeSearchStyle(const OrderedJson&, TaskbarTheme);

}  // namespace tamsel
