/*
 * Answers property reads and writes from an in-memory map of devices, plus one identifier for the
 * default output. Property reads and writes on a device look it up through `live`, so a vanished
 * device keeps its entry and settings but looks absent until it returns. A test adds its devices
 * first, which notifies nobody; later changes go through `changed`, which posts the matching
 * listeners to the main loop instead of calling them in place.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/Audio.h"
#include "platform/RunLoop.h"

namespace tamsel::sim {

// The audio hardware: devices with a main volume and a mute flag, and the default output.
// Knobs: no default device, a device without a volume or mute property, a volume that cannot
// be set, a default that switches, a device that vanishes and returns. Listeners run on the
// main loop after a change, also one made by a knob.
class SimAudio final : public platform::Audio {
public:
    struct Device {
        std::optional<float> volume = 1.0f;  // none: no main-volume property
        std::optional<bool> muted = false;   // none: no mute property
        bool volumeSettable = true;
        bool present = true;                 // false: the device has vanished
    };

    explicit SimAudio(platform::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

    // Knobs.
    void addDevice(platform::AudioObjectID id, Device device) { devices_[id] = device; }
    // Posts to the listeners even when `id` is the default already. It need not name a known
    // device: such a default reads as 0 until one is added.
    void setDefaultOutput(std::optional<platform::AudioObjectID> id) {
        defaultOutput_ = id;
        changed(platform::AudioProperty::systemObject, platform::AudioProperty::defaultOutputDevice);
    }
    // The device vanishes (its properties go; a default pointing to it reads 0) or returns.
    void setPresent(platform::AudioObjectID id, bool present) {
        // An unknown `id` gets a new entry with the `Device` defaults here, as in the two knobs
        // below.
        devices_[id].present = present;
        // Only a change to the default output is announced. `defaultOutput_` itself is kept: with
        // default 5, vanishing makes it read 0, and returning makes it read 5 again.
        if (defaultOutput_ == id) changed(platform::AudioProperty::systemObject, platform::AudioProperty::defaultOutputDevice);
    }
    // The user changes the volume or mute elsewhere.
    void setVolumeExternally(platform::AudioObjectID id, float volume) {
        // Bypasses `volumeSettable` and `writes`, which concern the program's own writes. A device
        // that had no volume property gains one.
        devices_[id].volume = volume;
        changed(id, platform::AudioProperty::volume);
    }
    void setMutedExternally(platform::AudioObjectID id, bool muted) {
        devices_[id].muted = muted;
        changed(id, platform::AudioProperty::mute);
    }
    // Finds vanished devices too, unlike `live`. Entries are never erased, so the pointer holds
    // for the life of this object.
    const Device* device(platform::AudioObjectID id) const {
        const auto it = devices_.find(id);
        return it == devices_.end() ? nullptr : &it->second;
    }
    size_t listenerCount(platform::AudioObjectID id) const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l.object == id;
        return n;
    }

    bool hasProperty(platform::AudioObjectID object, const platform::AudioPropertyAddress& a) override {
        if (object == platform::AudioProperty::systemObject) return a == platform::AudioProperty::defaultOutputDevice;
        const Device* d = live(object);
        if (!d) return false;
        if (a == platform::AudioProperty::volume) return d->volume.has_value();
        if (a == platform::AudioProperty::mute) return d->muted.has_value();
        return false;
    }
    // Mute is settable wherever it exists; `volumeSettable` governs the volume alone. `live`
    // cannot return null here, because `hasProperty` has already found the device present.
    bool isPropertySettable(platform::AudioObjectID object, const platform::AudioPropertyAddress& a) override {
        if (!hasProperty(object, a) || object == platform::AudioProperty::systemObject) return false;
        return a == platform::AudioProperty::mute || live(object)->volumeSettable;
    }
    std::optional<uint32_t> readUInt32(platform::AudioObjectID object, const platform::AudioPropertyAddress& a) override {
        if (!hasProperty(object, a)) return std::nullopt;
        if (object == platform::AudioProperty::systemObject) {
            // A default whose device vanished reads as no device.
            if (!defaultOutput_ || !live(*defaultOutput_)) return 0u;
            return *defaultOutput_;
        }
        if (a == platform::AudioProperty::mute) return *live(object)->muted ? 1u : 0u;
        // Reached for the volume, which exists but is read with `readFloat32`.
        return std::nullopt;
    }
    std::optional<float> readFloat32(platform::AudioObjectID object, const platform::AudioPropertyAddress& a) override {
        if (a != platform::AudioProperty::volume || !hasProperty(object, a)) return std::nullopt;
        return live(object)->volume;
    }
    // The order of the checks decides the status: a wrong property is reported before a missing
    // device, and a missing device before one that lacks a mute flag. Refused writes leave no
    // record and notify nobody.
    int32_t writeUInt32(platform::AudioObjectID object, const platform::AudioPropertyAddress& a, uint32_t value) override {
        if (a != platform::AudioProperty::mute) return platform::AudioStatus::unknownProperty;
        if (!live(object)) return platform::AudioStatus::badObject;
        if (!hasProperty(object, a)) return platform::AudioStatus::unknownProperty;
        writes.push_back({object, a, double(value)});
        // Any non-zero value mutes, while `writes` keeps the number as given: writing 2 records
        // 2.0 and reads back as 1.
        devices_[object].muted = value != 0;
        changed(object, a);
        return platform::AudioStatus::ok;
    }
    int32_t writeFloat32(platform::AudioObjectID object, const platform::AudioPropertyAddress& a, float value) override {
        if (a != platform::AudioProperty::volume) return platform::AudioStatus::unknownProperty;
        if (!live(object)) return platform::AudioStatus::badObject;
        if (!hasProperty(object, a)) return platform::AudioStatus::unknownProperty;
        if (!isPropertySettable(object, a)) return platform::AudioStatus::notWritable;
        writes.push_back({object, a, double(value)});
        // Stored without clamping, and announced below even if the volume is the same as before.
        devices_[object].volume = value;
        changed(object, a);
        return platform::AudioStatus::ok;
    }
    int32_t addListener(platform::AudioObjectID object, const platform::AudioPropertyAddress& a,
                        std::function<void()> listener) override {
        // Tests for an entry, not for presence, so a vanished device can be listened to and its
        // listeners outlast its absence. Whether the device has the property is not checked, and
        // registering twice means two calls per change.
        if (object != platform::AudioProperty::systemObject && !devices_.count(object))
            return platform::AudioStatus::badObject;
        listeners_.push_back({object, a, std::move(listener)});
        return platform::AudioStatus::ok;
    }

    // Every accepted write, in order.
    struct Write {
        platform::AudioObjectID object;
        platform::AudioPropertyAddress address;
        double value;
    };
    std::vector<Write> writes;

private:
    struct Listener {
        platform::AudioObjectID object;
        platform::AudioPropertyAddress address;
        std::function<void()> call;
    };

    const Device* live(platform::AudioObjectID id) const {
        const Device* d = device(id);
        return d && d->present ? d : nullptr;
    }
    void changed(platform::AudioObjectID object, const platform::AudioPropertyAddress& a) {
        // The address must match as well as the object, so a mute change does not wake a volume
        // listener.
        for (const auto& l : listeners_)
            if (l.object == object && l.address == a) mainLoop_.post(l.call);
    }

    platform::RunLoop& mainLoop_;
    std::map<platform::AudioObjectID, Device> devices_;
    std::optional<platform::AudioObjectID> defaultOutput_;
    std::vector<Listener> listeners_;
};

}  // namespace tamsel::sim
