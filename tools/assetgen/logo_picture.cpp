// The closing logo: the group's name in large chrome lettering in the middle of the screen.

#include "chrome_lettering.h"
#include "fonts.h"
#include "palette_quantiser.h"
#include "pictures.h"

namespace assetgen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColours = 225;
constexpr int kSupersample = 3;
constexpr int kLetterSize = 215;  // em height in output pixels
constexpr float kSlant = 0.12f;

}  // namespace

TFileBytes MakeLogoPicture() {
  const TFontRasteriser font(kLogoFont);
  const TTextBox text = font.RenderLine(kGroupName, kLetterSize * kSupersample, 6.0f * kSupersample,
                                        kSlant, 40 * kSupersample);
  const TLayer lettering = ShadeChrome(text, kSupersample, {4.0f, 8.0f, 0.55f, 8.0f});
  TImage picture(kWidth, kHeight);
  const int capMiddle = (text.CapTop + text.Baseline) / 2 / kSupersample;
  Composite(picture, lettering, (kWidth - lettering.Colour.Width) / 2, kHeight / 2 - capMiddle);
  return EncodeIndexedBmp(QuantiseAdaptive(picture, kColours, {{0, 0, 0}}));
}

}  // namespace assetgen
