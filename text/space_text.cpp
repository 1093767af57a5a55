/*
 * Draws a line of solid text from two levels of lists: a glyph set borrowed from TFontManager, and
 * the object's own list, which places the line and calls the set's lists. Settings that select the
 * glyphs mark the set dirty, while text, aspect ratio, height and angle only call
 * StructureChanged. DoRender replaces a dirty or emptied set before passing control to the base
 * class, and BuildList then uses whatever set is held. GlyphSetLost can clear the pointer, so
 * measuring and filtering cope with null.
 */
#include "text/space_text.h"

#include <algorithm>
#include <cmath>

#include "platform/assert.h"
#include "platform/gl.h"

namespace text {
namespace {

struct TCodeRange {
  int first;
  int last;
};

// Both ends are inclusive. stcrAll leaves the switch and gets the full byte range, as would a
// value outside the enum.
TCodeRange CodesOf(TSpaceTextCharRange range) {
  switch (range) {
    case stcrAlphaNum:
      return {32, 127};
    case stcrNumbers:
      return {48, 57};
    case stcrAll:
      break;
  }
  return {0, 255};
}

}  // namespace

TGLSpaceText::TGLSpaceText(std::string name) : TGLCustomSceneObject(std::move(name)) {
  // Edits made through Font() or Adjust() bypass this class's setters and are noticed only through
  // these callbacks. They capture this, so the destructor unhooks them.
  font_.SetOnChange([this] { GlyphSettingChanged(); });
  adjust_.SetOnChange([this] { GlyphSettingChanged(); });
}

TGLSpaceText::~TGLSpaceText() {
  font_.SetOnChange(nullptr);
  adjust_.SetOnChange(nullptr);
  // Without a set the manager is not touched: it may already be gone at program exit.
  if (glyphSet_) TFontManager::Instance().ReleaseGlyphSet(glyphSet_, this);
}

// Only records that a new set is needed; several changes between two frames therefore cost a
// single acquisition, in DoRender.
void TGLSpaceText::GlyphSettingChanged() {
  glyphSetDirty_ = true;
  StructureChanged();
}

void TGLSpaceText::SetExtrusion(float extrusion) {
  INTRO_ASSERT(extrusion >= 0.0f, "Extrusion must be >=0");
  if (extrusion == extrusion_) return;
  extrusion_ = extrusion;
  GlyphSettingChanged();
}

void TGLSpaceText::SetText(const std::string& text) {
  if (text == text_) return;
  // The glyph set depends on the character range and not on the text, so it stays valid here.
  text_ = text;
  StructureChanged();
}

void TGLSpaceText::SetAllowedDeviation(float deviation) {
  if (deviation == allowedDeviation_) return;
  allowedDeviation_ = deviation > 0.0f ? deviation : 0.0f;
  GlyphSettingChanged();
}

void TGLSpaceText::SetCharacterRange(TSpaceTextCharRange range) {
  if (range == characterRange_) return;
  characterRange_ = range;
  GlyphSettingChanged();
}

void TGLSpaceText::SetAspectRatio(float ratio) {
  if (ratio == aspectRatio_) return;
  aspectRatio_ = ratio;
  StructureChanged();
}

void TGLSpaceText::SetTextHeight(float height) {
  if (height == textHeight_) return;
  textHeight_ = height;
  StructureChanged();
}

void TGLSpaceText::SetOblique(float degrees) {
  if (degrees == oblique_) return;
  oblique_ = degrees;
  StructureChanged();
}

void TGLSpaceText::SetAdjust(const TGLTextAdjust& adjust) {
  adjust_.Assign(adjust);
  StructureChanged();
}

std::string TGLSpaceText::CoveredText() const {
  if (!glyphSet_) return {};
  std::string covered;
  covered.reserve(text_.size());
  for (char c : text_) {
    // Where char is signed, a byte such as 0xE9 would read as -23; the cast gives 233. The range
    // test also keeps MeasureText's index inside Metrics.
    const int code = static_cast<unsigned char>(c);
    if (code >= glyphSet_->FirstCode && code <= glyphSet_->LastCode) covered.push_back(c);
  }
  return covered;
}

TTextExtent TGLSpaceText::MeasureText() const {
  TTextExtent extent;
  if (!glyphSet_) return extent;
  for (char c : CoveredText()) {
    const TGlyphMetricsFloat& m = glyphSet_->Metrics[static_cast<std::size_t>(
        static_cast<unsigned char>(c) - glyphSet_->FirstCode)];
    extent.Width += m.gmfCellIncX;
    extent.Top = std::max(extent.Top, m.gmfptGlyphOrigin.y);
    // Ink bottom is the glyph's top minus its height: a top of 0.7 and a height of 0.9 give -0.2,
    // a descender.
    extent.Bottom = std::min(extent.Bottom, m.gmfptGlyphOrigin.y - m.gmfBlackBoxY);
  }
  return extent;
}

void TGLSpaceText::DoRender(platform::TRenderContextInfo& rci, bool renderSelf,
                            bool renderChildren) {
  // An empty text needs no glyphs, so the dirty flag waits until there is some. The ListHandle
  // test catches a set whose lists are gone although no setting changed.
  if (!text_.empty() && (glyphSetDirty_ || (glyphSet_ && glyphSet_->ListHandle.IsEmpty()))) {
    TFontManager& manager = TFontManager::Instance();
    manager.ReleaseGlyphSet(glyphSet_, this);
    const TCodeRange codes = CodesOf(characterRange_);
    glyphSet_ = &manager.AcquireGlyphSet(font_.Name(), font_.Style(), extrusion_, allowedDeviation_,
                                         codes.first, codes.last, this);
    glyphSetDirty_ = false;
    // The cached list names the set's lists, which may now be others.
    StructureChanged();
  }
  TGLCustomSceneObject::DoRender(rci, renderSelf, renderChildren);
}

void TGLSpaceText::BuildList(platform::TRenderContextInfo& /*rci*/) {
  const std::string covered = CoveredText();
  if (covered.empty()) return;
  // GL applies the last issued transform to the vertices first: the line is aligned in em units,
  // then scaled to its height, rotated and finally stretched by the aspect ratio.
  glPushMatrix();
  if (aspectRatio_ != 0.0f) glScalef(aspectRatio_, 1.0f, 1.0f);
  if (oblique_ != 0.0f) glRotatef(oblique_, 0.0f, 0.0f, 1.0f);
  if (adjust_.Horz() != haLeft || adjust_.Vert() != vaBaseLine || textHeight_ != 0.0f) {
    const TTextExtent extent = MeasureText();
    // A line without ink above the baseline (only spaces) has no height to scale to.
    if (textHeight_ != 0.0f && extent.Top > 0.0f) {
      const float s = textHeight_ / extent.Top;
      glScalef(s, s, 1.0f);
    }
    switch (adjust_.Horz()) {
      case haCenter:
        glTranslatef(-extent.Width * 0.5f, 0.0f, 0.0f);
        break;
      case haRight:
        glTranslatef(-extent.Width, 0.0f, 0.0f);
        break;
      case haLeft:
      case haAligned:
      case haCentrically:
      case haFitIn:
        break;
    }
    switch (adjust_.Vert()) {
      case vaTop:
        glTranslatef(0.0f, -extent.Top, 0.0f);
        break;
      case vaCenter:
        // With Top 0.7 and Bottom -0.2 the shift is -0.25, which puts the middle of the ink on the
        // origin.
        glTranslatef(0.0f, (std::fabs(extent.Bottom) - extent.Top) * 0.5f, 0.0f);
        break;
      case vaBottom:
        glTranslatef(0.0f, std::fabs(extent.Bottom), 0.0f);
        break;
      case vaBaseLine:
        break;
    }
  }
  glPushAttrib(GL_POLYGON_BIT);
  // Code c calls list base + c - first; unsigned arithmetic wraps the same way GL adds.
  glListBase(glyphSet_->ListHandle.Handle() - static_cast<GLuint>(glyphSet_->FirstCode));
  glCallLists(static_cast<GLsizei>(covered.size()), GL_UNSIGNED_BYTE, covered.data());
  glPopAttrib();
  glPopMatrix();
}

void TGLSpaceText::DestroyHandles() {
  // The next DoRender with text acquires a set again instead of relying on the old lists.
  glyphSetDirty_ = true;
  TGLCustomSceneObject::DestroyHandles();
}

void TGLSpaceText::GlyphSetLost() {
  // The pointer is dropped without a release, so the destructor will not go to the manager for it.
  glyphSet_ = nullptr;
  glyphSetDirty_ = true;
}

}  // namespace text
