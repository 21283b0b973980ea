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

// Whether two frames agree to within a few pixels, as windows that size themselves in steps do.
bool framesMatch(const Rect& a, const Rect& b);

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

    // A half ("Left", "Right", "Top", "Bottom") that takes `fraction` of the free area along that
    // edge: 2/3 and 1/3 of a repeated arrow. Other positions as frameForAlignment gives them.
    virtual Rect frameForAlignment(const Rect& windowFrame, const std::string& position, double fraction);
    // The frame on the next screen (`step` 1) or the previous one (-1), screens ordered by their
    // left edge, then their top: a snapped, maximized or centred window takes the same place there,
    // any other frame the same relative place and size, kept inside. Absent with fewer than two.
    virtual std::optional<Rect> frameOnNextScreen(const Rect& windowFrame, int step);
    // The frame grown (`direction` 1) or shrunk (-1) by a tenth of the free area in each dimension
    // around its centre, never below a tenth, never past the free area.
    virtual Rect frameForWheel(const Rect& windowFrame, int direction);
    // A frame of this size around the centre of the window frame, kept inside the free area.
    virtual Rect frameAroundCentre(const Rect& windowFrame, Size size);
    // The frame put wholly on the nearest screen's free area when it lies on no screen at all.
    virtual Rect frameKeptOnScreens(const Rect& windowFrame);
    // The free area of the screen that holds the window, in accessibility coordinates.
    virtual std::optional<Rect> freeAreaFor(const Rect& windowFrame);

private:
    // The screen that holds the window, with the top-left corner of its free part in
    // accessibility coordinates.
    struct Holding {
        Screen screen;
        Point freeTopLeft;
    };
    std::optional<Holding> findScreenForFrame(const Rect& windowFrame) const;
    Rect inAccessibility(const Rect& frame) const;

    std::optional<std::vector<Screen>> screenFrames_;
    double primaryHeight_ = 0;  // accessibility y runs down from the primary screen's top edge
};

}  // namespace tarno
