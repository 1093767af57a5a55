// What outline and bitmap text cost: building the title font's 256 glyph lists, which happens
// once when the title word first shows, and drawing a caption, which happens every frame.

#include <benchmark/benchmark.h>

#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/state_cache.h"
#include "text/bitmap_font.h"
#include "text/font_manager.h"
#include "text/hud_objects.h"

namespace {

class NoClient final : public text::TGlyphSetClient {
 public:
  // The benchmark keeps nothing derived from a set beyond one iteration, so there is nothing to
  // discard here.
  void GlyphSetLost() override {}
};

void BM_BuildTitleGlyphSet(benchmark::State& state) {
  platform::TGLOffscreenContext context(64, 64);
  text::TFontManager manager;
  NoClient client;
  for (auto _ : state) {
    text::TFontEntry& set = manager.AcquireGlyphSet("Impact", 0, 0.1f, 0.0f, 0, 255, &client);
    // Waits until GL has carried out the commands issued so far, so that their cost falls inside
    // the iteration.
    glFinish();
    manager.ReleaseGlyphSet(&set, &client);
  }
  // The requested range 0 to 255 is inclusive, hence 256 glyphs for each set.
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_BuildTitleGlyphSet)->Unit(benchmark::kMillisecond);

// A sheet of opaque 31 x 27 cells, laid out as the program's glyph sheet.
std::shared_ptr<const platform::TPicture> CellSheet() {
  auto sheet = std::make_shared<platform::TPicture>();
  sheet->Width = 320;
  sheet->Height = 176;
  sheet->Pixels.assign(320 * 176 * 4, 255);
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Cells repeat every 32 x 28 pixels, so column 31 and row 27 of each are black gaps. The
      // whole first cell is black too, since it stands for the space. Alpha stays 255 throughout.
      if (x % 32 == 31 || y % 28 == 27 || (x < 32 && y < 28)) {
        std::uint8_t* p = &sheet->Pixels[(static_cast<std::size_t>(y) * 320 + x) * 4];
        p[0] = p[1] = p[2] = 0;
      }
    }
  }
  return sheet;
}

void BM_DrawCaption(benchmark::State& state) {
  platform::TGLOffscreenContext context(1024, 768);
  text::TGLBitmapFont font;
  font.SetGlyphs(CellSheet());
  // The one-pixel gaps of the sheet: 31 + 1 gives its 32-pixel pitch across, 27 + 1 its 28 down.
  font.SetGlyphsIntervalX(1);
  font.SetGlyphsIntervalY(1);
  font.Ranges().Add(' ', 'Z', 0);
  // Lower case shares the capitals' cells: counting from the space at 0, 'A' is 65 - 32 = 33, the
  // same start given to 'a'.
  font.Ranges().Add('a', 'z', 33);
  font.SetCharWidth(31);
  font.SetCharHeight(27);
  text::TGLHUDText caption;
  caption.SetBitmapFont(&font);
  caption.SetText("Vantul phase one.. colors..");
  caption.SetAlignment(text::taCenter);
  caption.SetLayout(text::tlCenter);
  caption.Position().SetPoint(512, 698, 0);
  caption.Scale().SetVector(0.7f, 0.7f, 1.0f);
  // Lives outside the loop, so state cached by one draw carries over to the next.
  platform::TGLStateCache states;
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = 1024;
  rci.viewPortHeight = 768;
  rci.GLStates = &states;
  for (auto _ : state) {
    caption.DoRender(rci, true, false);
    glFinish();
  }
  // Counts characters, spaces and dots included: 27 for this caption.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(caption.Text().size()));
}
BENCHMARK(BM_DrawCaption)->Unit(benchmark::kMicrosecond);

}  // namespace
