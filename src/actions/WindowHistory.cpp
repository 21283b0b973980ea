// What TARNO changed on each window, kept so that the changes can be undone and redone.
// SPDX-License-Identifier: MIT
#include "actions/WindowHistory.h"

#include "platform/Desktop.h"

namespace tarno {

// Keeps an undo and a redo stack for each window, filed under the window's description, with the
// newest step at the back. record() starts a new branch: it adds an undo step and clears redo.
// Undo and redo instead take a step from one stack and push its counterpart on the other, leaving
// the rest in place. Each push also refreshes the stored element, which is what the desktop is
// asked about when closed windows are dropped.
WindowHistory::Steps& WindowHistory::stepsOf(const ElementRef& window) {
    Steps& steps = windows_[window->description()];
    steps.element = window;
    return steps;
}

void WindowHistory::pushCapped(std::deque<HistoryStep>& steps, const HistoryStep& step) {
    steps.push_back(step);
    while (steps.size() > kStepsKept) steps.pop_front();
}

void WindowHistory::record(const ElementRef& window, const HistoryStep& before) {
    if (!window) return;
    // Done before stepsOf(), because erasing an entry afterwards could leave the reference to its
    // steps dangling.
    forgetClosedWindows();
    Steps& steps = stepsOf(window);
    pushCapped(steps.undo, before);
    steps.redo.clear();
    lastChanged_ = window->description();
}

std::optional<HistoryStep> WindowHistory::takeUndo(const std::string& window) {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.undo.empty()) return std::nullopt;
    HistoryStep step = it->second.undo.back();
    it->second.undo.pop_back();
    return step;
}

std::optional<HistoryStep> WindowHistory::takeRedo(const std::string& window) {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.redo.empty()) return std::nullopt;
    HistoryStep step = it->second.redo.back();
    it->second.redo.pop_back();
    return step;
}

void WindowHistory::pushRedo(const ElementRef& window, const HistoryStep& step) {
    if (!window) return;
    Steps& steps = stepsOf(window);
    steps.redo.push_back(step);
    // The same cap as for undo: a 21st step pushes out the oldest, at the front.
    if (steps.redo.size() > kStepsKept) steps.redo.erase(steps.redo.begin());
}

void WindowHistory::pushUndo(const ElementRef& window, const HistoryStep& step) {
    if (!window) return;
    pushCapped(stepsOf(window).undo, step);
    // Set here and not in pushRedo(), so that a minimize just redone can be found through
    // lastChanged() and undone although the window has no focus.
    lastChanged_ = window->description();
}

std::optional<HistoryStep> WindowHistory::topUndo(const std::string& window) const {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.undo.empty()) return std::nullopt;
    return it->second.undo.back();
}

std::optional<ElementRef> WindowHistory::lastChanged() const {
    auto it = windows_.find(lastChanged_);
    // The key may outlive its entry, which forgetClosedWindows() erases without touching
    // lastChanged_; the lookup then finds nothing.
    if (it == windows_.end() || !desktop().windowExists(it->second.element)) return std::nullopt;
    return it->second.element;
}

void WindowHistory::forgetClosedWindows() {
    std::erase_if(windows_, [](const auto& entry) { return !desktop().windowExists(entry.second.element); });
}

std::size_t WindowHistory::undoCount(const std::string& window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.undo.size();
}

std::size_t WindowHistory::redoCount(const std::string& window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.redo.size();
}

}  // namespace tarno
