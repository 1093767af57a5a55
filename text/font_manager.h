#pragma once
// Glyph sets of outline text, shared by every text object that asks for the same font, style,
// extrusion, deviation and character range: one block of display lists per set, built once
// and deleted when its last user lets go.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gl_handles.h"
#include "text/font.h"
#include "text/glyph_metrics.h"

namespace text {

// A text object that uses glyph sets. The manager calls GlyphSetLost when the object must
// forget the set it holds (it was released, or is going away).
class TGlyphSetClient {
 public:
  virtual void GlyphSetLost() = 0;

 protected:
  ~TGlyphSetClient() = default;
};

// Building a glyph set failed; the message says how.
class TFontManagerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TFontEntry {
  std::string Name;  // compared without regard to case
  // The first display list of the set; 0 when the set has no lists in the current context.
  platform::TGLVirtualHandle ListHandle;
  TFontStyles Styles = 0;
  float Extrusion = 0.0f;
  int RefCount = 0;
  float AllowedDeviation = 0.0f;
  int FirstCode = 0;
  int LastCode = 0;
  // Entry i describes code FirstCode + i.
  std::array<TGlyphMetricsFloat, 256> Metrics{};
  std::vector<TGlyphSetClient*> Clients;
};

class TFontManager {
 public:
  // The process's manager, made on first use.
  static TFontManager& Instance();

  TFontManager() = default;
  // Deletes every set's lists (while their context lives) and tells their clients.
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // The first set in creation order with these settings (floats compared exactly).
  TFontEntry* FindGlyphSet(const std::string& name, TFontStyles styles, float extrusion,
                           float deviation, int first, int last) const;
  // A set with usable lists, shared with earlier acquisitions of the same settings or made
  // now; counts one more acquisition. Throws TFontManagerError when no display lists can be
  // had or the font cannot be built: the failed acquisition is then not counted and `client`
  // not kept, but the set stays registered and is tried again.
  TFontEntry& AcquireGlyphSet(const std::string& name, TFontStyles styles, float extrusion,
                              float deviation, int first, int last, TGlyphSetClient* client);
  // Gives up one acquisition; `client` (if any) forgets the set. The last one deletes the set.
  void ReleaseGlyphSet(TFontEntry* set, TGlyphSetClient* client);

  int Count() const { return static_cast<int>(sets_.size()); }
  TFontEntry& Items(int index) const { return *sets_.at(static_cast<std::size_t>(index)); }
  // The base of the list block reserved most recently.
  GLuint LastReservedBase() const { return lastBase_; }

 private:
  void BuildLists(TFontEntry& set);
  void Remove(TFontEntry* set);

  std::vector<std::unique_ptr<TFontEntry>> sets_;
  GLuint lastBase_ = 0;
};

}  // namespace text
