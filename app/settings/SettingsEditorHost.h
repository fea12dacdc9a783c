#pragma once

#include <memory>
#include <optional>

#include "core/Signal.h"
#include "platform/RunLoop.h"

namespace tamsel {

// The editor card a list page shows below its list: the item being edited, its editor, and
// the page redrawn whenever the editor changes. Main thread.
template <class Item, class Editor>
class SettingsEditorHost {
public:
    // `changed` is the hosting page's signal; both it and the loop outlive the host.
    SettingsEditorHost(platform::RunLoop& mainLoop, Signal<>& changed) : mainLoop_(mainLoop), changed_(changed) {}

    // The item being edited, none while no editor is shown.
    const std::optional<Item>& editing() const { return editing_; }
    // The open editor, built for `editing`.
    Editor* editor() const { return editor_.get(); }
    // Whether the open editor is for that item.
    bool edits(const Item& item) const { return editing_ && editing_->id == item.id; }

    // Shows `editor` for `item` in place of any open one.
    void open(Item item, std::unique_ptr<Editor> editor) {
        editing_ = std::move(item);
        observer_.disconnect();
        editor_ = std::move(editor);
        observer_ = editor_->changed.connect([this] { changed_.emit(); });
        changed_.emit();
    }

    void close() {
        editing_.reset();
        observer_.disconnect();
        // Its own button may be telling of this: it goes once that is over.
        if (editor_) mainLoop_.post([gone = std::shared_ptr<Editor>(std::move(editor_))]() mutable { gone.reset(); });
        changed_.emit();
    }

private:
    platform::RunLoop& mainLoop_;
    Signal<>& changed_;
    std::optional<Item> editing_;
    std::unique_ptr<Editor> editor_;
    Signal<>::ScopedConnection observer_;
};

}  // namespace tamsel
