// What TARNO changed on each window, kept so that the changes can be undone and redone.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Geometry.h"

namespace tarno {

// One change TARNO made, as the state that undoing (or redoing) it gives back.
struct HistoryStep {
    enum class Kind {
        Frame,      // the whole frame: a snap, a quarter, a maximize or centre, the next screen, the wheel
        Position,   // the origin alone: a drag
        Minimized,  // a minimize: undone, the window opens again; redone, it is minimized again
    };
    Kind kind = Kind::Frame;
    Rect frame;
    friend bool operator==(const HistoryStep&, const HistoryStep&) = default;
};

// The undo and redo steps of each window TARNO changed, by the window's stable description. A
// window that closed takes its steps with it.
class WindowHistory {
public:
    static constexpr std::size_t kStepsKept = 20;

    // A new change: its undo step goes on top (the oldest beyond kStepsKept goes), the redo steps go.
    void record(const ElementRef& window, const HistoryStep& before);
    // The undo (or redo) step on top, taken off; absent when there is none.
    std::optional<HistoryStep> takeUndo(const std::string& window);
    std::optional<HistoryStep> takeRedo(const std::string& window);
    // Puts back what an undo (or a redo) replaced, keeping the other side's steps.
    void pushRedo(const ElementRef& window, const HistoryStep& step);
    void pushUndo(const ElementRef& window, const HistoryStep& step);
    std::optional<HistoryStep> topUndo(const std::string& window) const;
    // The window TARNO changed last, and its element; absent when it closed or nothing was changed.
    std::optional<ElementRef> lastChanged() const;
    // Drops the steps of every window the desktop no longer has.
    void forgetClosedWindows();
    std::size_t undoCount(const std::string& window) const;
    std::size_t redoCount(const std::string& window) const;

private:
    struct Steps {
        ElementRef element;
        std::deque<HistoryStep> undo;
        std::vector<HistoryStep> redo;
    };
    Steps& stepsOf(const ElementRef& window);
    void pushCapped(std::deque<HistoryStep>& steps, const HistoryStep& step);

    std::map<std::string, Steps> windows_;
    std::string lastChanged_;
};

}  // namespace tarno
