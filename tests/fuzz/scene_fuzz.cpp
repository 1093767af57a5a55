// The scene description from outside text: the tokenizer on its own, then the parser, then
// the loader with every registered class and one handler of each event kind. Refusal is
// a SceneLoadError that names the file and a line inside it; anything else is a fault.

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "all_classes.h"
#include "effects/particles.h"
#include "fuzz_check.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/fullscreen_viewer.h"
#include "scene/scene_loader.h"
#include "scene/scene_parser.h"
#include "scene/scene_tokenizer.h"

namespace {

int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

void Tokenize(std::string_view text) {
  scene::TTokenizer tokenizer(text);
  std::size_t last = 0;
  int line = 1;
  // Counted once: counting per token made the harness, not the tokenizer, the slow part.
  const int lines = LineCount(text);
  while (true) {
    const scene::TToken token = tokenizer.Next();
    fuzz::Check(token.begin >= last && token.begin <= token.end && token.end <= text.size(),
                "a token outside the text or before the one it follows");
    fuzz::Check(token.line >= line && token.line <= lines, "a token's line went back");
    last = token.end;
    line = token.line;
    if (token.kind == scene::TToken::kEnd) return;
    // The parser stops at the first malformed token; the tokenizer must still move on.
    fuzz::Check(token.end > token.begin, "a token that takes no text");
  }
}

void CheckError(const scene::SceneLoadError& e, std::string_view text) {
  fuzz::Check(e.FileName() == "fuzz.scene", "an error naming another file: " + std::string(e.what()));
  fuzz::Check(e.Line() >= 1 && e.Line() <= LineCount(text),
              "an error outside the text: " + std::string(e.what()));
}

std::map<std::string, std::any> Handlers() {
  return {
      {"Notify", platform::TNotifyEvent([](platform::TObject*) {})},
      {"Progress", platform::TGLProgressEvent([](platform::TObject*, double, double) {})},
      {"Particle",
       effects::TGLParticleEvent([](platform::TObject*, platform::TGLBaseSceneObject*) {})},
      {"KeyPress", platform::TKeyPressEvent([](platform::TObject*, char&) {})},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RegisterAllClassesOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Tokenize(text);
  try {
    scene::ParseScene(text, "fuzz.scene");
  } catch (const scene::SceneLoadError& e) {
    CheckError(e, text);
    return 0;
  }
  platform::TVirtualClock clock;
  platform::TApplication app{clock};
  platform::TCreateContext ctx{app};
  const std::map<std::string, std::any> handlers = Handlers();
  platform::TForm form;
  try {
    scene::LoadForm(form, text, "fuzz.scene", handlers, ctx);
  } catch (const scene::SceneLoadError& e) {
    CheckError(e, text);
    fuzz::Check(form.ComponentCount() == 0, "a refused description left components behind");
  }
  return 0;
}
