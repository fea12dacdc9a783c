#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/shell/InertNotice.h"

namespace tamsel {

// How the coordinator reaches the resource meter and the Task Manager window.

enum class TaskManagerTab { apps, processes, performance };

class ResourceMeterSeam {
public:
    virtual ~ResourceMeterSeam() = default;
    // Called on the main thread after each sample.
    std::function<void()> onUpdate;
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    // Busy share of the machine and memory share, 0...1; none until sampled.
    virtual std::optional<double> cpu() const = 0;
    virtual std::optional<double> memory() const = 0;
};

class TaskManagerControllerSeam {
public:
    virtual ~TaskManagerControllerSeam() = default;
    std::function<bool(int32_t pid)> isUnresponsive;
    std::function<void(int32_t pid)> onSwitchTo;
    virtual void show(std::optional<TaskManagerTab> tab) = 0;
};

// Takes no sample: it stays inactive whatever it is asked.
class InertResourceMeter : public ResourceMeterSeam {
public:
    explicit InertResourceMeter(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "resource meter") {}
    bool isActive() const override { return false; }
    void setActive(bool active) override {
        if (active) notice_();
    }
    std::optional<double> cpu() const override { return std::nullopt; }
    std::optional<double> memory() const override { return std::nullopt; }

private:
    InertNotice notice_;
};

class InertTaskManagerController : public TaskManagerControllerSeam {
public:
    explicit InertTaskManagerController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "task manager") {}
    void show(std::optional<TaskManagerTab>) override { notice_(); }

private:
    InertNotice notice_;
};

}  // namespace tamsel
