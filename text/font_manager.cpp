#include "text/font_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/assert.h"
#include "platform/gl.h"
#include "text/font_face.h"
#include "text/font_table.h"
#include "text/glyph_mesh.h"

namespace text {
namespace {

// The flatness used when a text allows no deviation: a thousandth of an em keeps curves smooth
// at full-screen sizes without tens of thousands of wall quads per set.
constexpr double kDefaultFlatness = 1.0 / 1000.0;

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

void AddOnce(std::vector<TGlyphSetClient*>& clients, TGlyphSetClient* client) {
  if (client && std::find(clients.begin(), clients.end(), client) == clients.end()) {
    clients.push_back(client);
  }
}

}  // namespace

TFontManager& TFontManager::Instance() {
  static TFontManager manager;
  return manager;
}

TFontManager::~TFontManager() {
  for (auto& set : sets_) {
    set->ListHandle.DestroyHandle();
    for (TGlyphSetClient* client : set->Clients) client->GlyphSetLost();
  }
}

TFontEntry* TFontManager::FindGlyphSet(const std::string& name, TFontStyles styles, float extrusion,
                                       float deviation, int first, int last) const {
  for (const auto& set : sets_) {
    if (SameName(set->Name, name) && set->Styles == styles && set->Extrusion == extrusion &&
        set->AllowedDeviation == deviation && set->FirstCode == first && set->LastCode == last) {
      return set.get();
    }
  }
  return nullptr;
}

TFontEntry& TFontManager::AcquireGlyphSet(const std::string& name, TFontStyles styles,
                                          float extrusion, float deviation, int first, int last,
                                          TGlyphSetClient* client) {
  INTRO_ASSERT(first >= 0 && last <= 255 && first <= last,
               "AcquireGlyphSet: character range must lie within 0..255");
  TFontEntry* set = FindGlyphSet(name, styles, extrusion, deviation, first, last);
  bool clientAdded = client != nullptr;
  if (set) {
    ++set->RefCount;
    clientAdded =
        client && std::find(set->Clients.begin(), set->Clients.end(), client) == set->Clients.end();
    AddOnce(set->Clients, client);
    if (!set->ListHandle.IsEmpty()) return *set;
  } else {
    auto made = std::make_unique<TFontEntry>();
    made->Name = name;
    made->Styles = styles;
    made->Extrusion = extrusion;
    made->AllowedDeviation = deviation;
    made->FirstCode = first;
    made->LastCode = last;
    made->RefCount = 1;
    AddOnce(made->Clients, client);
    const GLsizei count = last - first + 1;
    made->ListHandle.OnAllocate = [this] { return lastBase_; };
    made->ListHandle.OnDestroy = [count](GLuint base) { glDeleteLists(base, count); };
    set = made.get();
    sets_.push_back(std::move(made));
  }
  try {
    BuildLists(*set);
  } catch (...) {
    // The caller gets no set, so it will never release this acquisition: left counted, the
    // set could never be freed, and a client left listed would be told of losses after it
    // is gone. The set itself stays registered for the next attempt.
    --set->RefCount;
    if (clientAdded) {
      set->Clients.erase(std::remove(set->Clients.begin(), set->Clients.end(), client),
                         set->Clients.end());
    }
    throw;
  }
  return *set;
}

void TFontManager::BuildLists(TFontEntry& set) {
  std::string why;
  const std::unique_ptr<TOutlineFontFace> face =
      TOutlineFontFace::Open(FontResourceFor(set.Name), why);

  const GLsizei count = set.LastCode - set.FirstCode + 1;
  const GLuint base = glGenLists(count);
  if (base == 0) throw TFontManagerError("FontManager: no more display lists available");
  lastBase_ = base;
  set.ListHandle.AllocateHandle();

  const double flatness = set.AllowedDeviation > 0.0f ? set.AllowedDeviation : kDefaultFlatness;
  TOutlineGlyph glyph;
  for (GLsizei i = 0; face && i < count; ++i) {
    if (!face->LoadGlyph(static_cast<unsigned char>(set.FirstCode + i), set.Styles, flatness, glyph,
                         why)) {
      break;
    }
    set.Metrics[static_cast<std::size_t>(i)] = glyph.Metrics;
    const TGlyphMesh mesh = TessellateGlyph(std::move(glyph.Contours));
    glNewList(base + static_cast<GLuint>(i), GL_COMPILE);
    EmitGlyphMesh(mesh, set.Extrusion);
    // Each glyph leaves the pen at the next one's origin, so calling a string's lists one
    // after another lays it out.
    glTranslatef(glyph.Metrics.gmfCellIncX, glyph.Metrics.gmfCellIncY, 0.0f);
    glEndList();
  }
  if (!why.empty()) {
    platform::Warn("text", "font '" + set.Name + "': " + why);
    // No half-built lists: the next acquisition builds again from scratch.
    set.ListHandle.DestroyHandle();
    throw TFontManagerError("FontManager: font creation failed");
  }
}

void TFontManager::ReleaseGlyphSet(TFontEntry* set, TGlyphSetClient* client) {
  if (!set) return;
  --set->RefCount;
  if (client) {
    client->GlyphSetLost();
    auto& clients = set->Clients;
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
  }
  if (set->RefCount > 0) return;
  set->ListHandle.DestroyHandle();
  for (TGlyphSetClient* other : set->Clients) other->GlyphSetLost();
  Remove(set);
}

void TFontManager::Remove(TFontEntry* set) {
  sets_.erase(std::find_if(sets_.begin(), sets_.end(),
                           [set](const auto& owned) { return owned.get() == set; }));
}

}  // namespace text
