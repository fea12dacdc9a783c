/*
 * Keeps a copy of each system value and renews it by reading the system again: a listener, the
 * poll or a write leads to a `refresh` method, which stores what it read and emits `published`.
 * Change messages are thus only prompts, except for the network link, which arrives with the path
 * update and is kept in `link_`. That update is handled on the monitor's queue and crosses to the
 * main loop before it touches the model. `start` runs once, and handlers that may outlive the
 * object check `alive_` before using it.
 */
#include "app/tray/TrayStatus.h"

#include <algorithm>
#include <vector>

#include "core/TrayFormatting.h"
#include "platform/Audio.h"
#include "platform/InputSources.h"
#include "platform/NetworkStatus.h"
#include "platform/PowerSources.h"
#include "platform/ProcessInfo.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"

namespace tamsel {

namespace {

namespace TrayAudioKey = platform::AudioProperty;

// The first source description that is the internal battery.
std::optional<platform::PropertyValue::Dictionary> trayInternalBattery(platform::PowerSources& power) {
    // Each step may yield nothing, which counts as no battery; a single source without a readable
    // description is merely skipped. The dictionary is returned as a copy, since `description`
    // ends with its turn of the loop.
    const auto info = power.copyInfo();
    if (!info) return std::nullopt;
    const auto list = power.copyList(*info);
    const auto* sources = list ? list->asArray() : nullptr;
    if (!sources) return std::nullopt;
    for (const auto& source : *sources) {
        const auto description = power.description(*info, source);
        const auto* dictionary = description ? description->asDictionary() : nullptr;
        if (!dictionary) continue;
        const auto type = dictionary->find(platform::PowerSourceKey::type);
        if (type != dictionary->end() && type->second.asString() == platform::PowerSourceKey::internalBattery)
            return *dictionary;
    }
    return std::nullopt;
}

// `read` is a pointer to one of the value's `as…` members. A missing key and a value that this
// member cannot read both give `fallback`.
template <class T, class Read>
T trayBatteryEntry(const platform::PropertyValue::Dictionary& dictionary, const char* key, T fallback, Read read) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) return fallback;
    const auto value = (it->second.*read)();
    return value ? static_cast<T>(*value) : fallback;
}

}  // namespace

TrayStatus::TrayStatus(const platform::Platform& platform) : platform_(platform) {}

TrayStatus::~TrayStatus() {
    // The path handler runs on another queue, so its guard is ended first, before the monitor is
    // cancelled and the members go away.
    work_.end();
    stop();
}

// Leaves `started_` set, so a later `start` returns at once. Each part is checked first, as this
// also runs from the destructor, after an earlier `stop` or without any `start`.
void TrayStatus::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (pathMonitor_) pathMonitor_->cancel();
    if (inputObserver_ && platform_.distributedNotifications) platform_.distributedNotifications->removeObserver(*inputObserver_);
    inputObserver_.reset();
}

std::string TrayStatus::networkQueueLabel() const { return networkQueue_ ? networkQueue_->label() : std::string(); }

void TrayStatus::start() {
    if (started_) return;
    started_ = true;
    // Handlers capture this weak copy beside `this`; once the object is gone the lock fails and
    // `this` is not touched.
    const std::weak_ptr<int> alive = alive_;

    // The listeners below report changes only, so the first value is read here; volume and battery
    // get a first reading in the same way.
    refreshInputSource();
    if (platform_.distributedNotifications)
        inputObserver_ = platform_.distributedNotifications->addObserver(
            platform::NotificationName::selectedInputSourceChanged, [this, alive](const platform::Notification&) {
                if (alive.lock()) refreshInputSource();
            });

    if (platform_.audio) {
        platform_.audio->addListener(TrayAudioKey::systemObject, TrayAudioKey::defaultOutputDevice, [this, alive] {
            if (alive.lock()) refreshVolume();
        });
        refreshVolume();
    }

    if (platform_.network && platform_.queues) {
        const auto bundleID = platform_.processInfo ? platform_.processInfo->mainBundle().identifier().value_or("") : "";
        networkQueue_ = platform_.queues->makeSerialQueue(bundleID + ".network", platform::QualityOfService::utility);
        pathMonitor_ = platform_.network->makePathMonitor();
        // The link is worked out on the monitor's queue; only the main loop touches the model.
        auto* mainLoop = platform_.mainLoop;
        pathMonitor_->start(networkQueue_, work_.guarded([this, alive, mainLoop](const platform::NetworkPath& path) {
            // The order decides: a path that is not satisfied is offline whatever it uses, and one
            // that uses both Wi-Fi and Ethernet counts as Wi-Fi.
            Link link = Link::other;
            if (!path.satisfied)
                link = Link::offline;
            else if (path.usesWifi)
                link = Link::wifi;
            else if (path.usesWiredEthernet)
                link = Link::wired;
            mainLoop->post([this, alive, link] {
                if (alive.lock()) pathChanged(link);
            });
        }));
    }

    refreshBattery();
    if (platform_.power)
        powerSource_ = platform_.power->addChangeSource([this, alive] {
            if (alive.lock()) refreshBattery();
        });

    timer_ = platform_.mainLoop->scheduleTimer(pollInterval, true, [this, alive] {
        if (!alive.lock()) return;
        refreshBattery();
        // Works from the stored `link_`; the poll is there for the Wi-Fi signal, which is read
        // afresh each time.
        refreshNetwork();
    });
}

void TrayStatus::pathChanged(Link link) {
    link_ = link;
    refreshNetwork();
}

void TrayStatus::refreshInputSource() {
    if (!platform_.inputSources) return;
    const auto source = platform_.inputSources->currentKeyboardSource();
    // Without a current source the last mark and name stay. A source without an id counts as "",
    // and one without a name shows its id.
    if (!source) return;
    const std::string id = source->id.value_or("");
    currentInputID_ = id;
    inputMark_ = TrayFormatting::inputSourceLabel(source->languages, id);
    inputName_ = source->localizedName.value_or(id);
    published.emit();
}

void TrayStatus::cycleInputSource() {
    if (!platform_.inputSources) return;
    const auto list = platform_.inputSources->selectCapableKeyboardSources();
    if (!list) return;
    // Other selectable kinds of source are left out, so that cycling stops only at layouts and
    // input modes.
    std::vector<platform::InputSource> kept;
    for (const auto& source : *list)
        if (source.type == platform::InputSourceType::keyboardLayout || source.type == platform::InputSourceType::keyboardInputMode)
            kept.push_back(source);
    std::vector<std::string> ids;
    for (const auto& source : kept) ids.push_back(source.id.value_or(""));
    // The choice is made on ids: with a, b and c kept and c current, the next is a. The loop below
    // finds the source that belongs to the chosen id.
    const auto next = TrayFormatting::nextInputSource(currentInputID_, ids);
    if (!next) return;
    for (const auto& source : kept) {
        if (source.id.value_or("") != *next) continue;
        platform_.inputSources->select(source);
        break;
    }
    // Read back at once, so `currentInputID_` is up to date for the next cycle without waiting for
    // the notification.
    refreshInputSource();
}

std::optional<uint32_t> TrayStatus::defaultOutputDevice() const {
    if (!platform_.audio) return std::nullopt;
    const auto device = platform_.audio->readUInt32(TrayAudioKey::systemObject, TrayAudioKey::defaultOutputDevice);
    // Device 0 counts as no output, the same as a failed read.
    if (!device || *device == 0) return std::nullopt;
    return device;
}

void TrayStatus::refreshVolume() {
    const auto device = defaultOutputDevice();
    if (!device) {
        hasOutput_ = false;
        published.emit();
        return;
    }
    platform::Audio& audio = *platform_.audio;
    // `insert` reports true only for a device not seen before, so going from speakers to
    // headphones and back does not add listeners twice. Those of a device that is no longer the
    // default stay, and merely cause the current default to be read again.
    if (listenedDevices_.insert(*device).second) {
        const std::weak_ptr<int> alive = alive_;
        for (const auto& property : {TrayAudioKey::volume, TrayAudioKey::mute})
            audio.addListener(*device, property, [this, alive] {
                if (alive.lock()) refreshVolume();
            });
    }
    std::optional<float> level;
    bool settable = false;
    if (audio.hasProperty(*device, TrayAudioKey::volume)) {
        level = audio.readFloat32(*device, TrayAudioKey::volume);
        // Asked only once the volume could be read, so a device without a readable level is not
        // offered for setting.
        if (level) settable = audio.isPropertySettable(*device, TrayAudioKey::volume);
    }
    std::optional<uint32_t> mute;
    if (audio.hasProperty(*device, TrayAudioKey::mute)) mute = audio.readUInt32(*device, TrayAudioKey::mute);

    hasOutput_ = true;
    // An output without a readable level shows as full volume, and one without a mute flag as not
    // muted.
    volume_ = level ? static_cast<double>(*level) : 1.0;
    muted_ = mute && *mute != 0;
    volumeSettable_ = settable && level.has_value();
    published.emit();
}

void TrayStatus::setVolume(double volume) {
    const auto device = defaultOutputDevice();
    if (!device) return;
    // Not above 0 (NaN included) is silence: a device never gets a value outside 0...1.
    const double clamped = !(volume > 0) ? 0.0 : std::min(volume, 1.0);
    platform_.audio->writeFloat32(*device, TrayAudioKey::volume, static_cast<float>(clamped));
    // Tests the value as passed in: 0, a negative number and NaN all fail `> 0`, so silence leaves
    // the mute flag as it is.
    if (muted_ && volume > 0) setMuted(false);
    // The model takes what the device now reports, not what was written, as a device may round the
    // value or refuse it.
    refreshVolume();
}

void TrayStatus::setMuted(bool muted) {
    const auto device = defaultOutputDevice();
    if (!device) return;
    platform_.audio->writeUInt32(*device, TrayAudioKey::mute, muted ? 1u : 0u);
    refreshVolume();
}

// Derives the state from the last link and, on Wi-Fi, a fresh signal reading. Called both when the
// link changes and by the poll.
void TrayStatus::refreshNetwork() {
    switch (link_) {
    case Link::offline: network_ = NetworkState::offline(); break;
    case Link::wired: network_ = NetworkState::wired(); break;
    case Link::other: network_ = NetworkState::other(); break;
    case Link::wifi: {
        // Without a Wi-Fi interface to ask, the link is shown at full strength.
        const auto rssi = platform_.network ? platform_.network->wifiRSSI() : std::nullopt;
        network_ = NetworkState::wifi(rssi ? TrayFormatting::wifiBars(*rssi) : 3);
        break;
    }
    }
    published.emit();
}

void TrayStatus::refreshBattery() {
    const auto description = platform_.power ? trayInternalBattery(*platform_.power) : std::nullopt;
    // Clearing the value makes a battery that is no longer listed disappear from view.
    if (!description) {
        battery_.reset();
        published.emit();
        return;
    }
    using Value = platform::PropertyValue;
    namespace Key = platform::PowerSourceKey;
    // The fallbacks fit together: a capacity of 57 without a maximum is taken as 57 of 100, and a
    // missing capacity as 0.
    const auto current = trayBatteryEntry<int64_t>(*description, Key::currentCapacity, 0, &Value::asInteger);
    const auto max = trayBatteryEntry<int64_t>(*description, Key::maxCapacity, 100, &Value::asInteger);
    const bool charging = trayBatteryEntry<bool>(*description, Key::isCharging, false, &Value::asBool);
    const auto state = trayBatteryEntry<std::string>(*description, Key::powerSourceState, "", &Value::asString);
    // Mains power is read apart from charging, because a full battery can be plugged in without
    // charging.
    battery_ = Battery{TrayFormatting::batteryPercent(current, max), charging, state == Key::acPower};
    published.emit();
}

std::string TrayStatus::networkText() const { return TrayFormatting::networkText(network_); }

std::optional<std::string> TrayStatus::batteryText() const { return TrayFormatting::batteryText(battery_); }

std::string TrayStatus::helpText() const { return TrayFormatting::helpText(network_, volume_, battery_); }

}  // namespace tamsel
