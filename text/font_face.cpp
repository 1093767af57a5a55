/*
 * Opens an embedded font through FreeType and turns single character codes into flattened contours
 * and em-unit metrics. Opening gives either a face with scalable outlines or null with a reason.
 * Loading maps the code to Unicode, fetches the glyph in font units, applies bold and then italic
 * to the outline in place, and only then flattens and measures it. The face has one glyph slot, so
 * each load overwrites the last.
 */
#include "text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "platform/resources.h"

namespace text {
namespace {

// The slant of a made-up italic, as a shear of x by y (about 12 degrees).
constexpr double kItalicShear = 0.2126;
// How much a made-up bold thickens each stroke, as a fraction of the em.
constexpr double kBoldStrength = 1.0 / 24.0;

std::string FreeTypeError(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text ? text : "FreeType error " + std::to_string(error);
}

}  // namespace

char32_t Windows1252ToUnicode(unsigned char code) {
  // 0x80 to 0x9F are where the code page departs from Latin-1; its five unused slots map to
  // themselves, as the desktop's conversion does.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (code >= 0x80 && code <= 0x9F) return kHigh[code - 0x80];
  return code;
}

struct TOutlineFontFace::TImpl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first because closing the library also frees any faces it still has. Either may
  // still be null when opening stopped early.
  ~TImpl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

TOutlineFontFace::TOutlineFontFace(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TOutlineFontFace::~TOutlineFontFace() = default;

std::unique_ptr<TOutlineFontFace> TOutlineFontFace::Open(const std::string& resourceName,
                                                         std::string& why) {
  const auto bytes = platform::FindResource(resourceName);
  if (bytes.empty()) {
    why = "no embedded resource '" + resourceName + "'";
    return nullptr;
  }
  auto impl = std::make_unique<TImpl>();
  if (FT_Error error = FT_Init_FreeType(&impl->library)) {
    why = "FreeType would not start: " + FreeTypeError(error);
    return nullptr;
  }
  // FreeType reads from this memory without copying it, so the bytes must outlive the face.
  if (FT_Error error = FT_New_Memory_Face(impl->library, bytes.data(),
                                          static_cast<FT_Long>(bytes.size()), 0, &impl->face)) {
    why = "resource '" + resourceName + "' is no readable font: " + FreeTypeError(error);
    return nullptr;
  }
  // LoadGlyph divides by units_per_EM, so a zero is turned away here.
  if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
    why = "resource '" + resourceName + "' holds no outlines";
    return nullptr;
  }
  return std::unique_ptr<TOutlineFontFace>(new TOutlineFontFace(std::move(impl)));
}

bool TOutlineFontFace::LoadGlyph(unsigned char code, TFontStyles styles, double flatness,
                                 TOutlineGlyph& glyph, std::string& why) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, Windows1252ToUnicode(code));
  // Unscaled and unhinted: the outline in font units, exactly as designed.
  if (FT_Error error =
          FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    why = "glyph of code " + std::to_string(code) + ": " + FreeTypeError(error);
    return false;
  }
  FT_GlyphSlot slot = face->glyph;
  const double em = face->units_per_EM;
  double advance = static_cast<double>(slot->metrics.horiAdvance);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& outline = slot->outline;
    if (styles & fsBold) {
      // At 2048 units per em this is 85 units, the fraction being cut off. The advance grows by
      // the same amount, so thickened glyphs keep their spacing.
      const auto strength = static_cast<FT_Pos>(em * kBoldStrength);
      FT_Outline_EmboldenXY(&outline, strength, strength);
      advance += static_cast<double>(strength);
    }
    if (styles & fsItalic) {
      // The entries are 16.16 fixed point, 0x10000 being 1. x gains about 0.2126 of y: a point
      // 1000 units up moves about 213 to the right, and one on the baseline stays put.
      const FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kItalicShear * 0x10000), 0, 0x10000};
      FT_Outline_Transform(&outline, &shear);
    }
    glyph.Contours = FlattenOutline(outline, 1.0 / em, flatness);
  } else {
    // The caller may pass in a glyph filled by an earlier load, so old contours must go.
    glyph.Contours.clear();
  }

  TGlyphMetricsFloat& m = glyph.Metrics;
  m = TGlyphMetricsFloat{};
  m.gmfCellIncX = static_cast<float>(advance / em);
  // A glyph without contours, such as a space, keeps a zero box but still has its advance. The box
  // is taken after bold and italic, so it fits the altered shape.
  if (!glyph.Contours.empty()) {
    FT_BBox box;
    FT_Outline_Get_BBox(&slot->outline, &box);
    m.gmfBlackBoxX = static_cast<float>(static_cast<double>(box.xMax - box.xMin) / em);
    m.gmfBlackBoxY = static_cast<float>(static_cast<double>(box.yMax - box.yMin) / em);
    m.gmfptGlyphOrigin = glm::vec2(static_cast<float>(static_cast<double>(box.xMin) / em),
                                   static_cast<float>(static_cast<double>(box.yMax) / em));
  }
  return true;
}

}  // namespace text
