#pragma once
// The frame loop in a web page. A page must never block: the browser calls the game once per animation frame
// (requestAnimationFrame, paced by the display) instead of the game looping and sleeping as on the desktop.
//
// Browser build only. Main thread only.
#include <functional>

namespace engine {

class BrowserLoop {
public:
    // The page's size in CSS pixels, which the full-screen canvas takes.
    static int PageWidth();
    static int PageHeight();

    // Calls `frame` once per animation frame with the seconds since the previous call (1/60 s for the first),
    // until it answers false. Never returns: main's stack is given up to the browser, so everything `frame`
    // uses must live on the heap.
    [[noreturn]] static void Run(std::function<bool(double seconds)> frame);
};

}  // namespace engine
