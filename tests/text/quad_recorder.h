/*
 * Turns the stream of vertices a font emits into a list of whole quads that tests can compare,
 * keeping texture and position coordinates in emission order.
 */
#pragma once
// Collects the quads a bitmap font emits, four vertices each.

#include <array>
#include <vector>

#include "text/bitmap_font.h"

namespace texttest {

struct TRecordedVertex {
  float s, t, x, y;
};
using TRecordedQuad = std::array<TRecordedVertex, 4>;

class TQuadRecorder final : public text::TGlyphQuadSink {
 public:
  void Vertex(float s, float t, float x, float y) override {
    pending_.push_back({s, t, x, y});
    if (pending_.size() == 4) {
      // A quad is stored only once its fourth vertex arrives; a trailing group of fewer stays
      // pending and never reaches Quads.
      Quads.push_back({pending_[0], pending_[1], pending_[2], pending_[3]});
      pending_.clear();
    }
  }
  std::vector<TRecordedQuad> Quads;

 private:
  std::vector<TRecordedVertex> pending_;
};

inline std::vector<TRecordedQuad> RecordQuads(text::TGLCustomBitmapFont& font,
                                              const std::string& text, text::TAlignment alignment,
                                              text::TGLTextLayout layout) {
  TQuadRecorder recorder;
  font.EmitTextBlock(text, alignment, layout, recorder);
  return recorder.Quads;
}

}  // namespace texttest
