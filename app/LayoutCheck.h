// What is wrong with the look of the screens on the canvases now, as the window would draw them:
// a drawn element outside the 1080x1920 screen (what a rect mask clips away is not drawn), two
// texts of the screen in front (or of the tutorial's hints over it) set over each other, a text
// of it partly under a picture drawn over it (wholly under one, it is hidden, as a lock over what
// it locks), a text wider or taller than its rect or smaller than a player reads, a picture with
// nothing to show (no sprite, its colour left white: an empty grey square), and the texts that
// stand in the world (gate, column and health numbers): one over another on a spot, cut by the
// screen's edge, or under a text of the screens with no picture of theirs between; and two
// pictures of one row (frames side by side, alike in size) partly over each other. A button that
// cannot be pressed shows no word of its action ("Claim", "Buy", ...), and no text shows while
// the panel it stands on is hidden. Texts are measured with the window's font at the size they
// are drawn in (best fit included).
#pragma once
#include <string>
#include <vector>

namespace vexa::app::LayoutCheck {

struct Fault {
    enum class Kind {
        OffScreen,
        Overlap,
        TooWide,
        Covered,
        TooTall,
        TooSmall,
        NoPicture,
        OverWorld,
        WorldOverlap,
        PicturesOverlap,
        DeadAction,
        HiddenPanel
    };
    Kind kind = Kind::OffScreen;
    std::string screen;   // the popup, screen, page or panel it belongs to (UiTree::ScreenOf)
    std::string element;  // its path below the root canvas; an overlap names both
    std::string detail;   // sizes and places, for the reader
};

// The smallest text size a player reads, at the 1080x1920 reference (12 px in the 540x960 window).
inline constexpr float kSmallestReadSize = 24.f;

const char* KindName(Fault::Kind kind);
// Whether a button's text names the action a press takes ("Claim", "Claim x2", "Buy", "Open", ...).
bool NamesAnAction(const std::string& shown);
// One line: "kind  screen  element  detail".
std::string Describe(const Fault& fault);

// Every fault on the canvases now. Elements drawn at any alpha count as placed, so a toast
// waiting at alpha 0 to fade in is checked where it will show; the overlap check takes the texts
// seen now (not faded out) of the screen in front.
std::vector<Fault> Check();

}  // namespace vexa::app::LayoutCheck
