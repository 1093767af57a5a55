#pragma once
// Where a frame goes: for each object directly under the scene's root, the time until its
// drawing is done and the fragments it writes, per act of the show. Every object is finished
// before the next one starts, so measured frames are slower than plain ones; the shares and
// the fragments are what this is for.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl_handles.h"
#include "platform/render_probe.h"

namespace platform {
class TClock;
}

namespace app {

// The costs added up by act and object.
class TObjectCosts {
 public:
  // One object's drawing in the frame that is being drawn.
  void Add(const std::string& object, double ms, std::uint64_t fragments);
  // Ends that frame: it was drawn on `tick` into `pixels` pixels.
  void EndFrame(int tick, std::uint64_t pixels);
  // Per act, each object that cost anything, costliest first: milliseconds and millions of
  // fragments per frame, and the fragments as screens' worth of the frame's pixels.
  std::string Table() const;

 private:
  struct TSum {
    double ms = 0;
    std::uint64_t fragments = 0;
  };
  struct TActSums {
    std::size_t frames = 0;
    std::uint64_t pixels = 0;
    std::map<std::string, TSum> objects;
  };
  std::vector<std::pair<std::string, TSum>> frame_;
  std::map<std::size_t, TActSums> acts_;  // by index into show::ShowActs()
  int lastTick_ = 0;
};

// Measures each object under the root: the time from a finished renderer to its drawing
// finished, less what such a wait costs with nothing drawn, and the samples it passes.
class TObjectProbe final : public platform::TRenderProbe {
 public:
  TObjectProbe(TObjectCosts& costs, platform::TClock& clock);
  void BeginObject(const platform::TGLBaseSceneObject& object) override;
  void EndObject(const platform::TGLBaseSceneObject& object) override;

 private:
  TObjectCosts& costs_;
  platform::TClock& clock_;
  platform::TGLVirtualHandle query_;
  double start_ = 0;
  double waitCost_ = 0;
};

}  // namespace app
