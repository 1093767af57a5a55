/*
 * Holds the show's captions in a constant table, given out whole or searched by tick.
 */
#include "show/captions.h"

#include "show/acts.h"

namespace show {
namespace {

// Ticks rise without duplicates, and each caption's tick plus duration falls before the next row:
// 283 + 3 = 286, then 288. The last row uses kFirstRandomTick so that the offer appears on the
// tick from which the space key is accepted.
constexpr TCaptionRow kCaptions[] = {
    {42, "vantul and the after effects..", 3, 0.7f},
    {50, "Vantul phase one.. colors..", 4, 0.7f},
    {70, "Vantul phase two.. orientation and balance..", 4, 0.6f},
    {95, "Vantul phase three.. perspective..", 4, 0.7f},
    {115, "Vantul phase four.. old familiar monsters..", 4, 0.7f},
    {145, "Vantul phase five.. it all becomes a blur..", 4, 0.7f},
    {185, "Vantul phase six.. spinning and losing control..", 4, 0.6f},
    {220, "Vantul phase seven.. Finally it all ends..", 4, 0.7f},
    {229, "And all is dark and quiet..", 4, 0.5f},
    {235, "Original Mirask QV Amiga members Wenu, Drelik, Famby, Kep and JQ..", 4, 0.47f},
    {241, "All fallen victim to Vantul..", 1, 0.5f},
    {244, "Den fik os alligevel i laengden..", 1, 0.5f},
    {247, "Vantul the aftermath..", 1, 0.5f},
    {250, "As you slowly try to recover..", 2, 0.5f},
    {256, "The two words 'Red Snapper' comes to mind..", 10, 0.5f},
    {268, "So what is vantul ?", 1, 0.5f},
    {272, "A 12,5 CL shot glass..", 4, 0.5f},
    {283, "the end", 3, 0.5f},
    {kFirstRandomTick, "press esc to exit, or space for random mode", 10, 0.5f},
};

}  // namespace

std::span<const TCaptionRow> CaptionTable() { return kCaptions; }

// Matches the exact tick only: 42 finds the first row, 43 gives null although that caption is
// still showing.
const TCaptionRow* CaptionAt(int tick) {
  for (const TCaptionRow& row : kCaptions) {
    if (row.tick == tick) return &row;
  }
  return nullptr;
}

}  // namespace show
