// The screens as one snapshot: which holds a window, and the frames a window is sent to.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace tarno {

// One action's view of the screens: a snapshot ordered left to right, the screen that holds a
// window, and the frames a window is sent to. Frames it gives are in accessibility coordinates.
class ScreenManager : public QObject {
    Q_OBJECT
public:
    ScreenManager();

    virtual const std::optional<std::vector<Screen>>& screenFrames() const { return screenFrames_; }
    virtual void setScreenFrames(std::optional<std::vector<Screen>> screens) { screenFrames_ = std::move(screens); }

    virtual int getAmountOfScreens();
    virtual void getScreenSizes();
    virtual void organizeScreens();
    // The holding screen's frame in screen coordinates, or (0, 0, window width, window height).
    virtual Rect getCurrentScreenSize(const Rect& windowFrame);
    virtual Rect frameForAlignment(const Rect& windowFrame, const std::string& position);
    virtual Rect frameForMaximizing(const Rect& windowFrame, const std::string& rightOrLeft);
    virtual Rect frameForCentering(const Rect& windowFrame);

private:
    // The screen that holds the window, with the top-left corner of its free part in
    // accessibility coordinates.
    struct Holding {
        Screen screen;
        Point freeTopLeft;
    };
    std::optional<Holding> findScreenForFrame(const Rect& windowFrame) const;

    std::optional<std::vector<Screen>> screenFrames_;
    double primaryHeight_ = 0;  // accessibility y runs down from the primary screen's top edge
};

}  // namespace tarno
