/*
 * Places windows by pure geometry on the outer frame, which is the client size plus the margins.
 * keepOnScreen tests each screen with stripVisible; when no screen shows the title strip, it
 * shrinks the window and clamps it onto the first screen. centredOver centres a window over its
 * owner and clamps it into one screen.
 */
#include "app/core/screen_fit.h"

#include <algorithm>

namespace app {

namespace {

// Enough of the title strip to grab the window with the mouse; the strip a frame not yet known
// is taken to have.
constexpr int kStripHeight = 24;
constexpr int kGrabWidth = 48;

// `outer` is the whole frame, `strip` the height of its title strip.
bool stripVisible(const Rect& outer, int strip, const Rect& s)
{
    const int left = std::max(outer.x, s.x);
    const int right = std::min(outer.x + outer.width, s.x + s.width);
    const int top = std::max(outer.y, s.y);
    const int bottom = std::min(outer.y + strip, s.y + s.height);
    // The strip must overlap at least 48 pixels wide (fewer only for a narrower frame), and its
    // top must not sit above the screen. Example: a frame at x = -100 that is 120 wide overlaps a
    // screen at x = 0 by only 20.
    return right - left >= std::min(kGrabWidth, outer.width) && bottom > top && outer.y >= s.y;
}

}  // namespace

Rect keepOnScreen(const Rect& window, const std::vector<Rect>& screens, const Margins& frame)
{
    if (screens.empty()) return window;
    const int extraWidth = frame.left + frame.right;
    const int extraHeight = frame.top + frame.bottom;
    const Rect outer{window.x, window.y, window.width + extraWidth, window.height + extraHeight};
    const int strip = frame.top > 0 ? frame.top : kStripHeight;
    for (const Rect& s : screens)
        if (stripVisible(outer, strip, s)) return window;
    const Rect& p = screens.front();
    Rect r = window;
    r.width = std::max(1, std::min(window.width, p.width - extraWidth));
    r.height = std::max(1, std::min(window.height, p.height - extraHeight));
    // The max keeps clamp's bounds ordered when the frame is wider than the screen. Example: a
    // frame 816 wide at x = 1900 on a 1920-wide screen moves to 1104.
    r.x = std::clamp(window.x, p.x, std::max(p.x, p.x + p.width - (r.width + extraWidth)));
    r.y = std::clamp(window.y, p.y, std::max(p.y, p.y + p.height - (r.height + extraHeight)));
    return r;
}

Rect centredOver(const Rect& owner, int width, int height, const Margins& frame, const Rect& screen)
{
    const int outerWidth = width + frame.left + frame.right;
    const int outerHeight = height + frame.top + frame.bottom;
    const int x = owner.x + (owner.width - outerWidth) / 2;
    const int y = owner.y + (owner.height - outerHeight) / 2;
    return {std::max(screen.x, std::min(x, screen.x + screen.width - outerWidth)),
            std::max(screen.y, std::min(y, screen.y + screen.height - outerHeight)), width, height};
}

}  // namespace app
