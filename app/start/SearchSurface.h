#pragma once

#include <functional>

#include "core/Geometry.h"

namespace tamsel {

// The two panels of the taskbar's search as its controller drives them: the results panel with
// the result list (and, when asked, its own field row) and the input panel with the bare field
// laid over the bar's search box. Both live as long as the surface and are only ordered out.
// Main thread.
class SearchSurface {
public:
    virtual ~SearchSurface() = default;

    virtual bool isResultsVisible() const = 0;
    virtual bool isInputVisible() const = 0;
    // A new root view, with or without its field row, as the results panel's content; the size
    // it fits in.
    virtual Size setResultsContent(bool showsField) = 0;
    // Screen coordinates (bottom-left origin), as every frame here.
    virtual void setResultsFrame(const Rect& frame) = 0;
    // The results panel with its own field becomes key and comes to the front; the input panel
    // goes.
    virtual void showResultsWithField() = 0;
    // A new bare field fills the input panel at `fieldFrame`; the results panel comes to the
    // front without ever becoming key, then the input panel becomes key and comes to the front.
    virtual void showInputField(const Rect& fieldFrame) = 0;
    // The input panel goes, then the results panel.
    virtual void orderOut() = 0;

    // Either panel stopped being key.
    std::function<void()> onResignKey;
};

}  // namespace tamsel
