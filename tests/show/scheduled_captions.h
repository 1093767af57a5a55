#pragma once
// The captions the show puts on screen, stated once for the tests that watch them appear.

#include <ostream>
#include <string>
#include <vector>

namespace show::testing {

struct TCaption {
  int tick;
  std::string text;
  int end;
  float scale;
  bool operator==(const TCaption&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TCaption& c) {
  return os << "{" << c.tick << ", \"" << c.text << "\", end " << c.end << ", " << c.scale << "}";
}

// What the show puts on screen: the tick each caption starts on, its text, its last tick and
// the scale it grows to.
inline const std::vector<TCaption> kScheduled = {
    {42, "vantul and the after effects..", 45, 0.7f},
    {50, "Vantul phase one.. colors..", 54, 0.7f},
    {70, "Vantul phase two.. orientation and balance..", 74, 0.6f},
    {95, "Vantul phase three.. perspective..", 99, 0.7f},
    {115, "Vantul phase four.. old familiar monsters..", 119, 0.7f},
    {145, "Vantul phase five.. it all becomes a blur..", 149, 0.7f},
    {185, "Vantul phase six.. spinning and losing control..", 189, 0.6f},
    {220, "Vantul phase seven.. Finally it all ends..", 224, 0.7f},
    {229, "And all is dark and quiet..", 233, 0.5f},
    {235, "Original Mirask QV Amiga members Wenu, Drelik, Famby, Kep and JQ..", 239, 0.47f},
    {241, "All fallen victim to Vantul..", 242, 0.5f},
    {244, "Den fik os alligevel i laengden..", 245, 0.5f},
    {247, "Vantul the aftermath..", 248, 0.5f},
    {250, "As you slowly try to recover..", 252, 0.5f},
    {256, "The two words 'Red Snapper' comes to mind..", 266, 0.5f},
    {268, "So what is vantul ?", 269, 0.5f},
    {272, "A 12,5 CL shot glass..", 276, 0.5f},
    {283, "the end", 286, 0.5f},
    {288, "press esc to exit, or space for random mode", 298, 0.5f},
};

}  // namespace show::testing
