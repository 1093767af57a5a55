/*
 * Keeps the acts of the scripted show in one constant table and lends it out as a span that stays
 * valid for the whole run.
 */
#include "show/acts.h"

#include <climits>

namespace show {
namespace {

// Each row starts one tick after the previous one ends, as 24 and 25 do, so moving a bound means
// moving its neighbour.
constexpr TAct kActs[] = {
    {0, 24, "opening picture"},
    {25, 39, "\"presents\""},
    {40, 69, "title word, phase one"},
    {70, 94, "phase two: the roll"},
    {95, 114, "phase three: the zoom"},
    {115, 144, "phase four: fountain two"},
    {145, 184, "phase five: blur and amok"},
    {185, 228, "phase six: spin and fire"},
    {229, 253, "dark: the credits"},
    {254, 280, "the model"},
    {281, INT_MAX, "closing logo and torus"},
};

}  // namespace

std::span<const TAct> ShowActs() { return kActs; }

}  // namespace show
