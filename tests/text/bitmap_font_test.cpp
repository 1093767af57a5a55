#include "text/bitmap_font.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/assert.h"
#include "quad_recorder.h"
#include "synthetic_sheet.h"

namespace texttest {
namespace {

using text::TGLBitmapFont;

class ProgramFont : public ::testing::Test {
 protected:
  ProgramFont() { ConfigureProgramFont(font, MakeSyntheticSheet()); }
  TGLBitmapFont font;
};

// The worked example: a 512 x 256 texture, 10 cells per row, a cell pitch of 32 x 28.
TEST_F(ProgramFont, GlyphRectanglesMatchTheWorkedExample) {
  struct Case {
    unsigned char code;
    float left, top, right, bottom;
  };
  const Case cases[] = {
      {'A', 0.187598f, 0.671680f, 0.247949f, 0.566602f},
      {'a', 0.187598f, 0.671680f, 0.247949f, 0.566602f},
      {'Z', 0.500098f, 0.452930f, 0.560449f, 0.347852f},
  };
  EXPECT_EQ(font.TextureWidth(), 512);
  EXPECT_EQ(font.TextureHeight(), 256);
  EXPECT_EQ(font.GlyphsPerRow(), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code ") + static_cast<char>(c.code));
    const text::TGlyphTexRect rect = font.GlyphTexRect(c.code);
    EXPECT_NEAR(rect.TopLeft.x, c.left, 1e-6);
    EXPECT_NEAR(rect.TopLeft.y, c.top, 1e-6);
    EXPECT_NEAR(rect.BottomRight.x, c.right, 1e-6);
    EXPECT_NEAR(rect.BottomRight.y, c.bottom, 1e-6);
  }
}

TEST_F(ProgramFont, CodesOutsideEveryRangeKeepAnAllZeroCell) {
  for (unsigned char code : {91, 96, 123, 200, 255}) {
    const text::TGlyphTexRect rect = font.GlyphTexRect(code);
    EXPECT_EQ(rect.TopLeft, glm::vec2(0.0f)) << int(code);
    EXPECT_EQ(rect.BottomRight, glm::vec2(0.0f)) << int(code);
  }
}

TEST_F(ProgramFont, PresentsIsEightQuadsCentredOnTheOrigin) {
  const auto quads = RecordQuads(font, "presents", text::taCenter, text::tlCenter);
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_EQ(font.MeasureLine("presents"), 255);
  for (std::size_t i = 0; i < quads.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    const float left = -128.0f + 32.0f * static_cast<float>(i);
    const auto& q = quads[i];
    // Top-left, bottom-left, bottom-right, top-right: counter-clockwise with y up.
    EXPECT_EQ(q[0].x, left);
    EXPECT_EQ(q[0].y, 14.0f);
    EXPECT_EQ(q[1].x, left);
    EXPECT_EQ(q[1].y, -13.0f);
    EXPECT_EQ(q[2].x, left + 31.0f);
    EXPECT_EQ(q[2].y, -13.0f);
    EXPECT_EQ(q[3].x, left + 31.0f);
    EXPECT_EQ(q[3].y, 14.0f);
    const text::TGlyphTexRect rect = font.GlyphTexRect(static_cast<unsigned char>("presents"[i]));
    EXPECT_EQ(q[0].s, rect.TopLeft.x);
    EXPECT_EQ(q[0].t, rect.TopLeft.y);
    EXPECT_EQ(q[2].s, rect.BottomRight.x);
    EXPECT_EQ(q[2].t, rect.BottomRight.y);
  }
  EXPECT_EQ(quads.front()[0].x, -128.0f);
  EXPECT_EQ(quads.back()[2].x, 127.0f);
}

TEST_F(ProgramFont, LowerAndUpperCaseGiveIdenticalQuads) {
  const auto lower = RecordQuads(font, "vantul phase one", text::taCenter, text::tlCenter);
  const auto upper = RecordQuads(font, "VANTUL PHASE ONE", text::taCenter, text::tlCenter);
  ASSERT_EQ(lower.size(), upper.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    for (int v = 0; v < 4; ++v) {
      EXPECT_EQ(lower[i][v].s, upper[i][v].s);
      EXPECT_EQ(lower[i][v].t, upper[i][v].t);
      EXPECT_EQ(lower[i][v].x, upper[i][v].x);
      EXPECT_EQ(lower[i][v].y, upper[i][v].y);
    }
  }
}

// Where each line's first glyph starts (x of its top-left corner, y of its top edge), for
// text laid out in several ways.
struct LayoutCase {
  const char* name;
  std::string text;
  text::TAlignment alignment;
  text::TGLTextLayout layout;
  std::vector<std::pair<float, float>> glyphTopLefts;
};

class BlockLayout : public ProgramFont, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BlockLayout, PlacesEveryGlyph) {
  const LayoutCase& c = GetParam();
  const auto quads = RecordQuads(font, c.text, c.alignment, c.layout);
  ASSERT_EQ(quads.size(), c.glyphTopLefts.size());
  for (std::size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i][0].x, c.glyphTopLefts[i].first) << "glyph " << i;
    EXPECT_EQ(quads[i][0].y, c.glyphTopLefts[i].second) << "glyph " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockLayout,
    ::testing::Values(
        // The information line hangs down from its anchor.
        LayoutCase{"LeftTop", "AB", text::taLeftJustify, text::tlTop, {{0, 0}, {32, 0}}},
        LayoutCase{
            "RightBottom", "AB", text::taRightJustify, text::tlBottom, {{-63, 27}, {-31, 27}}},
        // A space advances 32 and draws nothing.
        LayoutCase{"Space", "A B", text::taLeftJustify, text::tlTop, {{0, 0}, {64, 0}}},
        // CR: a new line 28 lower; with taCenter each line is centred on its own width.
        LayoutCase{"CentredLines",
                   "ABC\rD",
                   text::taCenter,
                   text::tlTop,
                   {{-48, 0}, {-16, 0}, {16, 0}, {-16, -28}}},
        // An LF after a CR draws nothing but counts in the width of its line: the line sits
        // half a cell pitch further left than its glyph alone would put it.
        LayoutCase{"LineFeedWidens", "A\r\nB", text::taCenter, text::tlTop, {{-16, 0}, {-32, -28}}},
        // Two lines: block height 55, pen starts at round(27.5) = 28.
        LayoutCase{
            "TwoLinesCentred", "A\rB", text::taLeftJustify, text::tlCenter, {{0, 28}, {0, 0}}},
        // A trailing CR counts one more, empty, line: block height 55 for one visible line.
        LayoutCase{"TrailingCRCentred", "A\r", text::taLeftJustify, text::tlCenter, {{0, 28}}},
        LayoutCase{"TrailingCRBottom", "A\r", text::taLeftJustify, text::tlBottom, {{0, 55}}},
        // Other control codes neither draw nor advance.
        LayoutCase{
            "ControlCodes", "A\tB\x1f", text::taLeftJustify, text::tlTop, {{0, 0}, {32, 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProgramFont, SpacesAreMeasuredButDrawNothing) {
  EXPECT_TRUE(RecordQuads(font, "   ", text::taCenter, text::tlCenter).empty());
  EXPECT_EQ(font.MeasureLine("   "), 3 * 32 - 1);
  EXPECT_EQ(font.MeasureLine(""), 0);
  EXPECT_EQ(font.MeasureLine("\n"), 31);
}

TEST_F(ProgramFont, CharacterOutsideEveryRangeDrawsACellSampledAtTheOrigin) {
  const auto quads = RecordQuads(font, "[", text::taLeftJustify, text::tlTop);
  ASSERT_EQ(quads.size(), 1u);
  for (const auto& v : quads[0]) {
    EXPECT_EQ(v.s, 0.0f);
    EXPECT_EQ(v.t, 0.0f);
  }
  EXPECT_EQ(quads[0][2].x, 31.0f);
  EXPECT_EQ(quads[0][2].y, -27.0f);
}

TEST(BitmapFontRanges, LaterRangeWinsWhereRangesOverlap) {
  TGLBitmapFont font;
  font.SetGlyphs(MakeSyntheticSheet());
  font.SetCharWidth(31);
  font.SetCharHeight(27);
  font.SetGlyphsIntervalX(1);
  font.SetGlyphsIntervalY(1);
  font.Ranges().Add('A', 'C', 1);
  font.Ranges().Add('B', 'B', 20);
  TGLBitmapFont reference;
  reference.SetGlyphs(MakeSyntheticSheet());
  reference.SetCharWidth(31);
  reference.SetCharHeight(27);
  reference.SetGlyphsIntervalX(1);
  reference.SetGlyphsIntervalY(1);
  reference.Ranges().Add('A', 'A', 1);
  reference.Ranges().Add('B', 'B', 20);
  reference.Ranges().Add('C', 'C', 3);
  for (unsigned char code : {'A', 'B', 'C'}) {
    EXPECT_EQ(font.GlyphTexRect(code).TopLeft, reference.GlyphTexRect(code).TopLeft) << code;
  }
  EXPECT_NE(font.GlyphTexRect('B').TopLeft, font.GlyphTexRect('C').TopLeft);
}

// Cells far down a range count on past the top of int instead of wrapping to negative ones.
TEST_F(ProgramFont, RangeStartingNearTheTopOfIntKeepsCounting) {
  font.Ranges().Clear();
  font.Ranges().Add('A', 'C', std::numeric_limits<int>::max() - 1);
  // 'C' is cell 2^31: column 2^31 mod 10 = 8, so x = 8 x 32 = 256 on the 512-wide texture.
  EXPECT_FLOAT_EQ(font.GlyphTexRect('C').TopLeft.x, 256.05f / 512.0f);
  EXPECT_FLOAT_EQ(font.GlyphTexRect('C').BottomRight.x, (256.0f + 31.0f - 0.05f) / 512.0f);
}

TEST(BitmapFontRanges, EndsDragEachOtherAndGlyphIndexIsClamped) {
  text::TBitmapFontRanges ranges;
  text::TBitmapFontRange& range = ranges.Add();
  range.SetStopASCII('M');
  range.SetStartASCII('P');  // past the stop: the stop follows
  EXPECT_EQ(range.StartASCII(), 'P');
  EXPECT_EQ(range.StopASCII(), 'P');
  range.SetStopASCII('C');  // before the start: the start follows
  EXPECT_EQ(range.StartASCII(), 'C');
  EXPECT_EQ(range.StopASCII(), 'C');
  range.SetStartGlyphIdx(-2);
  EXPECT_EQ(range.StartGlyphIdx(), 0);
}

TEST(BitmapFontRanges, DescribeThemselves) {
  text::TBitmapFontRanges ranges;
  EXPECT_EQ(ranges.Add(' ', 'Z', 0).DisplayName(), "ASCII [#32, #90] -> Glyphs [0, 58]");
  EXPECT_EQ(ranges.Add('a', 'z', 33).DisplayName(), "ASCII [#97, #122] -> Glyphs [33, 58]");
}

// Each setter with the value it is given and the value it must store.
struct ClampCase {
  const char* property;
  void (text::TGLCustomBitmapFont::*set)(int);
  int (text::TGLCustomBitmapFont::*get)() const;
  int given;
  int stored;
};

class BitmapFontClamping : public ::testing::TestWithParam<ClampCase> {};

TEST_P(BitmapFontClamping, StoresTheClampedValue) {
  const ClampCase& c = GetParam();
  TGLBitmapFont font;
  (font.*c.set)(c.given);
  EXPECT_EQ((font.*c.get)(), c.stored) << c.property << " set to " << c.given;
}

using F = text::TGLCustomBitmapFont;
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontClamping,
    ::testing::Values(
        ClampCase{"CharWidth", &F::SetCharWidth, &F::CharWidth, 0, 1},
        ClampCase{"CharWidth", &F::SetCharWidth, &F::CharWidth, -7, 1},
        ClampCase{"CharWidth", &F::SetCharWidth, &F::CharWidth, 31, 31},
        ClampCase{"CharHeight", &F::SetCharHeight, &F::CharHeight, -1, 1},
        ClampCase{"HSpace", &F::SetHSpace, &F::HSpace, -5, 0},
        ClampCase{"HSpace", &F::SetHSpace, &F::HSpace, 3, 3},
        ClampCase{"VSpace", &F::SetVSpace, &F::VSpace, -1, 0},
        ClampCase{"GlyphsIntervalX", &F::SetGlyphsIntervalX, &F::GlyphsIntervalX, -2, 0},
        ClampCase{"GlyphsIntervalY", &F::SetGlyphsIntervalY, &F::GlyphsIntervalY, 4, 4},
        // Nothing above: the layout takes any int (BitmapFontLayoutAtTheTopOfInt).
        ClampCase{"CharWidth", &F::SetCharWidth, &F::CharWidth, 2147483647, 2147483647},
        ClampCase{"CharHeight", &F::SetCharHeight, &F::CharHeight, 4097, 4097},
        ClampCase{"HSpace", &F::SetHSpace, &F::HSpace, 2147483647, 2147483647},
        ClampCase{"VSpace", &F::SetVSpace, &F::VSpace, 5000, 5000},
        ClampCase{"GlyphsIntervalX", &F::SetGlyphsIntervalX, &F::GlyphsIntervalX, 2147483647,
                  2147483647},
        ClampCase{"GlyphsIntervalY", &F::SetGlyphsIntervalY, &F::GlyphsIntervalY, 5000, 5000}));

// A sheet, cells and gaps near the top of int: the layout counts past int instead of
// overflowing (the sanitized build stops on an overflow; every build checks the numbers).
TEST(BitmapFontLayoutAtTheTopOfInt, CountsPastInt) {
  constexpr int kTop = std::numeric_limits<int>::max();
  const auto sheet = [](int width, int height) {
    auto picture = std::make_shared<platform::TPicture>();
    picture->Width = width;  // the layout reads the size alone
    picture->Height = height;
    return picture;
  };
  TGLBitmapFont font;
  font.Ranges().Add('A', 'C', 0);

  // A sheet 4096 short of 2^31 and a gap of 8192: the row held (W + gap) in int.
  font.SetGlyphs(sheet(2147479552, 16));
  font.SetGlyphsIntervalX(8192);
  font.SetCharWidth(1);
  EXPECT_EQ(font.GlyphsPerRow(), (2147479552LL + 8192) / 8193);
  EXPECT_EQ(font.TextureWidth(), 2147483648LL);

  // The widest sheet with no gap: one cell per pixel, and the cell count fits int.
  font.SetGlyphs(sheet(kTop, kTop));
  font.SetGlyphsIntervalX(0);
  EXPECT_EQ(font.GlyphsPerRow(), kTop);
  EXPECT_EQ(font.TextureHeight(), 2147483648LL);

  // A line of cells and gaps of 2^31 - 1 each: 3 x (2^32 - 2) - (2^31 - 1).
  font.SetCharWidth(kTop);
  font.SetHSpace(kTop);
  EXPECT_EQ(font.MeasureLine("ABC"), 3 * (2LL * kTop) - kTop);

  // Cell rows as tall as any int: the third row's top is at 2 x (2^32 - 2) pixels.
  font.SetCharHeight(kTop);
  font.SetGlyphsIntervalY(kTop);
  font.SetVSpace(kTop);
  font.Ranges().Clear();
  font.Ranges().Add('A', 'A', 2);
  const text::TGlyphTexRect rect = font.GlyphTexRect('A');
  const long double texHeight = 2147483648.0L;
  EXPECT_FLOAT_EQ(rect.TopLeft.y,
                  static_cast<float>((texHeight - (2.0L * 2 * kTop + 0.05L)) / texHeight));

  // Three lines centred on the origin: the block is 3 x (2^32 - 2) - (2^31 - 1) tall, and
  // each line's one glyph is centred on x = 0 with its left edge at round(-(2^31 - 1) / 2).
  const auto quads = RecordQuads(font, "A\rA\rA", text::taCenter, text::tlCenter);
  ASSERT_EQ(quads.size(), 3u);
  const double block = 3.0 * (2.0 * kTop) - kTop;
  const double top = std::nearbyint(block * 0.5);
  for (std::size_t line = 0; line < quads.size(); ++line) {
    SCOPED_TRACE("line " + std::to_string(line));
    const double lineTop = top - static_cast<double>(line) * 2.0 * kTop;
    EXPECT_EQ(quads[line][0].x, static_cast<float>(std::nearbyint(-kTop * 0.5)));
    EXPECT_EQ(quads[line][0].y, static_cast<float>(lineTop));
    EXPECT_EQ(quads[line][2].x, static_cast<float>(std::nearbyint(-kTop * 0.5) + kTop));
    EXPECT_EQ(quads[line][2].y, static_cast<float>(lineTop - kTop));
  }
}

// Records what the font tells it.
class RecordingUser final : public text::TBitmapFontUser {
 public:
  explicit RecordingUser(std::vector<const RecordingUser*>* order = nullptr) : order_(order) {}
  void FontChanged(platform::TObject* sender) override {
    ++changes;
    lastSender = sender;
    if (order_) order_->push_back(this);
  }
  void FontRemoved(text::TGLCustomBitmapFont& font) override {
    ++removals;
    font.DetachUser(this);
  }
  int changes = 0;
  int removals = 0;
  platform::TObject* lastSender = nullptr;

 private:
  std::vector<const RecordingUser*>* order_;
};

TEST(BitmapFontUsers, InvalidationTellsUsersLastAttachedFirst) {
  TGLBitmapFont font;
  std::vector<const RecordingUser*> order;
  RecordingUser first(&order), second(&order);
  font.AttachUser(&first);
  font.AttachUser(&second);
  font.InvalidateGlyphs();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &second);
  EXPECT_EQ(order[1], &first);
  EXPECT_EQ(first.lastSender, &font);
  font.DetachUser(&first);
  font.DetachUser(&second);
}

TEST(BitmapFontUsers, AttachingTwiceIsAProgrammingError) {
  TGLBitmapFont font;
  RecordingUser user;
  font.AttachUser(&user);
  EXPECT_THROW(font.AttachUser(&user), platform::AssertionFailure);
  EXPECT_EQ(font.UserCount(), 1);
  font.DetachUser(&user);
  font.DetachUser(&user);  // not there any more: nothing happens
  EXPECT_EQ(font.UserCount(), 0);
}

TEST(BitmapFontUsers, SettersThatChangeGlyphsTellTheUsers) {
  TGLBitmapFont font;
  RecordingUser user;
  font.AttachUser(&user);
  font.SetCharWidth(16);  // unchanged: no notice
  EXPECT_EQ(user.changes, 0);
  font.SetHSpace(1);  // spacing notifies even when unchanged
  EXPECT_EQ(user.changes, 1);
  font.SetCharWidth(20);
  font.SetMinFilter(platform::miNearest);
  font.SetMinFilter(platform::miNearest);
  font.Ranges().Add('0', '9', 16);
  EXPECT_EQ(user.changes, 4);
  font.SetGlyphsAlpha(text::tiaOpaque);  // texture rule only: no notice
  EXPECT_EQ(user.changes, 4);
  font.DetachUser(&user);
}

TEST(BitmapFontUsers, DestroyedFontTellsItsUsersToLetGo) {
  RecordingUser user;
  {
    TGLBitmapFont font;
    font.AttachUser(&user);
  }
  EXPECT_EQ(user.removals, 1);
}

}  // namespace
}  // namespace texttest
