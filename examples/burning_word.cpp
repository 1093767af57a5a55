// A scene of one's own on the intro's libraries: a burning 3D word turning above a fountain
// of point lights, in a window, with music when a module file is named.
//
//   burning_word [MODULE]            a window until Esc or the window is closed
//   burning_word --capture FILE.png  no display: the frame at 3 seconds as a PNG
//
// Everything is made in code here; the intro itself loads the same classes from its scene
// description instead.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/openmpt_player.h"
#include "effects/behaviours.h"
#include "effects/fire_fx.h"
#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"
#include "platform/application.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/dummy_cube.h"
#include "platform/fullscreen_viewer.h"
#include "platform/png_codec.h"
#include "platform/random.h"
#include "platform/read_back.h"
#include "platform/world.h"
#include "text/space_text.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kCaptureTime = 3.0;  // seconds of scene time in the captured frame

struct TArguments {
  std::string capturePath;  // headless: write one frame here and stop
  std::string modulePath;   // music, when given
};

TArguments ParseArguments(int argc, char** argv) {
  TArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--capture" && i + 1 < argc) {
      arguments.capturePath = argv[++i];
    } else if (!argument.empty() && argument[0] != '-' && arguments.modulePath.empty()) {
      arguments.modulePath = argument;
    } else {
      throw std::invalid_argument("usage: burning_word [MODULE] | --capture FILE.png");
    }
  }
  return arguments;
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot open the module");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The scene and the components that animate it. Members go in the reverse of their
// declaration order: the viewer and the managers before the clock and the world they
// point into.
struct TBurningWordScene {
  explicit TBurningWordScene(platform::TApplication& app) : cadencer(app), viewer(app) {
    BuildCamera();
    BuildWord();
    BuildFountain();
    cadencer.SetScene(&world);
    viewer.SetCamera(&camera);
    viewer.SetWidth(kWidth);
    viewer.SetHeight(kHeight);
  }

  void BuildCamera() {
    camera.Position().SetPoint(0.0f, 1.5f, 12.0f);
    cameraTarget.Position().SetPoint(0.0f, 0.5f, 0.0f);
    camera.SetTargetObject(&cameraTarget);
    camera.SetFocalLength(120.0f);
  }

  // The word swings slowly through the view; the fire rises from it.
  void BuildWord() {
    word.SetText("Pelmit");
    word.Font().SetName("Impact");  // the embedded heavy title face
    word.SetExtrusion(0.1f);
    word.Adjust().SetHorz(text::haCenter);
    word.Adjust().SetVert(text::vaCenter);
    word.Scale().SetVector(2.5f, 2.5f, 2.5f);
    word.Position().SetY(1.0f);
    word.SetTurnAngle(-40.0f);
    word.Material().FrontProperties().Emission().SetColor(0.9f, 0.3f, 0.0f, 1.0f);
    effects::FindOrAddInertia(word).TurnSpeed = 20.0f;

    fire.SetCadencer(&cadencer);
    fire.SetReference(&word);
    fire.FireCrown = 1.0f;
    auto& burning = static_cast<effects::TGLBFireFX&>(
        word.Effects().Add(std::make_unique<effects::TGLBFireFX>()));
    burning.SetManager(&fire);
  }

  // Point lights thrown up from below the word and falling back; they fade over three
  // seconds from a hot yellow core to a red rim.
  void BuildFountain() {
    fountainSource.Position().SetY(-2.5f);
    auto& emitter = static_cast<effects::TGLSourcePFXEffect&>(
        fountainSource.Effects().Add(std::make_unique<effects::TGLSourcePFXEffect>()));
    emitter.Manager = &lights;
    emitter.InitialVelocity().SetVector(0.0f, 7.0f, 0.0f);
    emitter.VelocityDispersion = 2.0f;
    emitter.DispersionMode = effects::sdmIsotropic;
    emitter.SetParticleInterval(0.01f);

    lights.SetCadencer(&cadencer);
    lights.SetRenderer(&lightRenderer);
    lights.Acceleration().SetVector(0.0f, -6.0f, 0.0f);
    lights.ParticleSize = 0.35f;
    lights.SetColorMode(effects::scmFade);
    lights.ColorInner().SetColor(1.0f, 0.9f, 0.4f, 1.0f);
    lights.ColorOuter().SetColor(1.0f, 0.2f, 0.0f, 0.0f);
  }

  platform::TGLWorld world;
  platform::TGLDummyCube& cameraTarget = world.Objects().AddNewChild<platform::TGLDummyCube>();
  text::TGLSpaceText& word = world.Objects().AddNewChild<text::TGLSpaceText>();
  platform::TGLDummyCube& fountainSource =
      world.Objects().AddNewChild<platform::TGLDummyCube>();
  // Drawn last, so the lights blend over the word.
  effects::TGLParticleFXRenderer& lightRenderer =
      world.Objects().AddNewChild<effects::TGLParticleFXRenderer>();
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  platform::TGLCadencer cadencer;
  effects::TGLPointLightPFXManager lights;
  effects::TGLFireFXManager fire;
  platform::TGLFullScreenViewer viewer;
};

// Saves the first frame drawn at or after kCaptureTime, then ends the run; for as long as the
// handle returned is kept.
platform::TListenerHandle CaptureOnce(platform::TApplication& app, TBurningWordScene& scene,
                                      const std::string& path) {
  return scene.viewer.AddAfterRenderListener([&app, &scene, path, done = false]() mutable {
    if (done || scene.cadencer.CurrentTime() < kCaptureTime) return;
    done = true;
    const auto pixels = platform::ReadFramebufferRGBA(kWidth, kHeight);
    if (!platform::WritePNG(path, kWidth, kHeight, pixels)) {
      std::fprintf(stderr, "burning_word: cannot write %s\n", path.c_str());
      std::exit(EXIT_FAILURE);
    }
    app.PostMessage([&scene] { scene.viewer.Deactivate(); });
  });
}

int Run(const TArguments& arguments) {
  const bool capture = !arguments.capturePath.empty();
  std::unique_ptr<platform::TClock> clock;
  if (capture) {
    // No display, and time that moves a frame at a time: the same frame on every run.
    platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
    clock = std::make_unique<platform::TVirtualClock>();
    platform::GlobalRandom().Randomize(1);
  } else {
    platform::TGLFullScreenViewer::SetPresentation(platform::vpWindow);
    clock = std::make_unique<platform::TRealClock>();
    platform::GlobalRandom().Randomize(platform::TRandom::ClockSeed());
  }

  platform::TApplication app(*clock);
  TBurningWordScene scene(app);
  scene.viewer.OnKeyPress = [&app, &scene](platform::TObject*, char& key) {
    if (key == 27) app.PostMessage([&scene] { scene.viewer.Deactivate(); });
  };
  platform::TListenerHandle capturing;
  if (capture) capturing = CaptureOnce(app, scene, arguments.capturePath);

  audio::OpenMptPlayer player;
  std::vector<char> module;
  if (!arguments.modulePath.empty() && !capture) {
    module = ReadFile(arguments.modulePath);
    if (player.Init(audio::kDefaultDevice, audio::kMixFrequency, 0) &&
        player.MusicLoad(true, module.data(), 0, static_cast<std::uint32_t>(module.size()), 0)) {
      player.MusicPlay();
    } else {
      std::fprintf(stderr, "burning_word: %s plays no music here\n",
                   arguments.modulePath.c_str());
    }
  }

  scene.cadencer.SetEnabled(true);
  scene.viewer.Activate();
  while (scene.viewer.Active()) {
    app.ProcessMessages();
    clock->Sleep(1);
  }
  player.MusicStop();
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseArguments(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "burning_word: %s\n", e.what());
    return EXIT_FAILURE;
  }
}
