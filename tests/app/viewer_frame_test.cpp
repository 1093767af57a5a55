// The viewer draws the show into its 4:3 frame on an output of any size: the bars are black,
// and inside the frame the 3D view and everything placed in pixels are the show's own
// picture, only larger.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/read_back.h"
#include "platform/torus.h"
#include "platform/world.h"
#include "support/image_compare.h"
#include "text/hud_objects.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

struct TImage {
  int width = 0;
  int height = 0;
  Pixels rgba;
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// The w x h area at (left, top), each 2 x 2 block averaged to one pixel.
TImage HalveArea(const TImage& image, int left, int top, int w, int h) {
  TImage half{w / 2, h / 2, {}};
  half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) sum += image.At(left + 2 * x + dx, top + 2 * y + dy)[c];
        }
        half.rgba[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

// Whether every pixel outside the area is black.
bool BlackOutside(const TImage& image, int left, int top, int w, int h) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (x >= left && x < left + w && y >= top && y < top + h) continue;
      const std::uint8_t* p = image.At(x, y);
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) return false;
    }
  }
  return true;
}

class ViewerFrame : public ::testing::Test {
 protected:
  ViewerFrame() {
    platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
    // A lit torus in the middle of the view, seen by the show's start-up lens.
    camera.Position().SetPoint(0, 0, 5);
    camera.SetTargetObject(&world.Objects());
    camera.SetFocalLength(146.43f);
    torus.SetMajorRadius(1.0f);
    torus.SetMinorRadius(0.3f);
    torus.Material().FrontProperties().Emission().SetColor(platform::TVector(0.2f, 0.6f, 1, 1));
    // A HUD sprite in the show's pixels: 200 x 100 with its centre at (150, 650).
    sprite.Position().SetPoint(150, 650, 0);
    sprite.SetSize(200, 100);
    sprite.Material().FrontProperties().Emission().SetColor(platform::TVector(1, 0.2f, 0, 1));
    viewer.SetCamera(&camera);
    viewer.SetWidth(1024);
    viewer.SetHeight(768);
    viewer.Buffer().BackgroundColor.SetColor(platform::TVector(0.1f, 0.1f, 0.1f, 1));
  }
  ~ViewerFrame() override { platform::TGLFullScreenViewer::SetOutputSize(0, 0); }

  TImage Draw(int width, int height) {
    platform::TGLFullScreenViewer::SetOutputSize(width, height);
    TImage image;
    const platform::TListenerHandle reading = viewer.AddAfterRenderListener([&] {
      image = {viewer.OutputWidth(), viewer.OutputHeight(),
               platform::ReadFramebufferRGBA(viewer.OutputWidth(), viewer.OutputHeight())};
    });
    viewer.Activate();
    viewer.Paint();
    viewer.Deactivate();
    return image;
  }

  platform::TVirtualClock clock;
  platform::TApplication application{clock};
  platform::TGLWorld world;
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>("camera");
  platform::TGLTorus& torus = world.Objects().AddNewChild<platform::TGLTorus>("torus");
  text::TGLHUDSprite& sprite = world.Objects().AddNewChild<text::TGLHUDSprite>("sprite");
  platform::TGLFullScreenViewer viewer{application};
};

// At twice the size, with bars on either side or above and below, the frame halved is the
// picture drawn at the show's own size. Only the edges of the torus, rasterised at another
// resolution, may differ: a pixel half covered at one size is whole or empty at the other, so
// the largest difference is most of an edge's contrast, and the mean stays small.
TEST_F(ViewerFrame, TwiceTheSizeIsTheSamePictureWithBlackBars) {
  const TImage own = Draw(1024, 768);
  ASSERT_EQ(own.width, 1024);
  ASSERT_EQ(own.height, 768);
  const struct {
    const char* what;
    int width, height;
    int left, top;  // the frame's top-left corner
  } cases[] = {
      {"twice the size", 2048, 1536, 0, 0},
      {"bars left and right", 3072, 1536, 512, 0},
      {"bars above and below", 2048, 2048, 0, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TImage large = Draw(c.width, c.height);
    ASSERT_EQ(large.width, c.width);
    ASSERT_EQ(large.height, c.height);
    EXPECT_EQ(viewer.Frame().width, 2048);
    EXPECT_EQ(viewer.Frame().height, 1536);
    EXPECT_FLOAT_EQ(viewer.Frame().scale, 2.0f);
    EXPECT_TRUE(BlackOutside(large, c.left, c.top, 2048, 1536));
    // The frame itself has the scene's grey background right up to its edges.
    EXPECT_EQ(large.At(c.left, c.top)[0], own.At(0, 0)[0]);
    EXPECT_EQ(large.At(c.left + 2047, c.top + 1535)[0], own.At(1023, 767)[0]);
    const TImage half = HalveArea(large, c.left, c.top, 2048, 1536);
    const testsupport::ImageDifference d = testsupport::CompareRGBA(half.rgba, own.rgba);
    EXPECT_FALSE(d.sizeMismatch);
    // Measured with llvmpipe: 115 at most, 0.104 on average over the colour channels.
    EXPECT_LE(d.maxDifference, 128) << "mean " << d.meanDifference;
    EXPECT_LE(d.meanDifference, 0.13) << "max " << d.maxDifference;
    // The sprite's inside, well clear of its edges, is the same colour at both sizes.
    EXPECT_EQ(half.At(150, 650)[0], own.At(150, 650)[0]);
    EXPECT_EQ(half.At(60, 610)[1], own.At(60, 610)[1]);
  }
}

// Odd shapes: the show fills the largest 4:3 frame, and its pixel-placed sprite stays at the
// same place in the frame.
TEST_F(ViewerFrame, TheSpriteKeepsItsPlaceInTheFrame) {
  const struct {
    const char* what;
    int width, height;
    platform::TOutputFrame frame;
  } cases[] = {
      {"a wide panel", 1920, 1080, {240, 0, 1440, 1080, 1.40625f}},
      {"a tall window", 800, 900, {0, 150, 800, 600, 0.78125f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TImage image = Draw(c.width, c.height);
    EXPECT_EQ(viewer.Frame(), c.frame);
    const int top = c.height - c.frame.y - c.frame.height;  // rows from the top
    EXPECT_TRUE(BlackOutside(image, c.frame.x, top, c.frame.width, c.frame.height));
    // The sprite spans x 50 to 250 and y 600 to 700 of the show's pixels.
    const float s = c.frame.scale;
    const auto at = [&](float x, float y) {
      return image.At(c.frame.x + static_cast<int>(x * s), top + static_cast<int>(y * s));
    };
    EXPECT_GT(at(52, 602)[0], 200);   // inside, near its top-left corner
    EXPECT_GT(at(248, 698)[0], 200);  // inside, near its bottom-right corner
    EXPECT_LT(at(46, 650)[0], 60);    // just left of it
    EXPECT_LT(at(150, 704)[0], 60);   // just below it
  }
}

}  // namespace
