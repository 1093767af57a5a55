#pragma once
// The caption messages of the show, by the tick on which each is due.

#include <span>

namespace show {

struct TCaptionRow {
  int tick;
  const char* text;
  int duration;  // ticks on screen after the tick it starts on
  float scale;   // target scale it grows to
};

std::span<const TCaptionRow> CaptionTable();
// The row due at `tick`, or null.
const TCaptionRow* CaptionAt(int tick);

}  // namespace show
