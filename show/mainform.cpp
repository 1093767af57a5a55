/*
 * Sets up the show's form, runs it and shuts it down. The constructor loads the scene with a table
 * of handlers and then looks up the components, which has to be done before FormCreate. FormCreate
 * prepares the random numbers, folder, titles and audio and calls RunDemo, which fits the scene to
 * the screen and pumps messages while the viewer is active. The handlers do their work during that
 * loop, and StopDemo ends it by deactivating the viewer.
 */
#include "show/mainform.h"

#include <cmath>
#include <filesystem>

#include "show/captions.h"
#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particle_fx_renderer.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "platform/world.h"
#include "scene/scene_loader.h"
#include "text/bitmap_font.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace show {
namespace {


constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;
constexpr int kModelScaleFactor = 20;

}  // namespace

// Loading comes first because BindComponents finds by name what the load has created. Until then
// the component pointers hold no value, so no handler may use them during the load.
Tmainform::Tmainform(platform::TApplication& app, audio::ModPlayer& player,
                     platform::TRandom& random)
    : TForm("mainform"), app_(app), player_(player), random_(random) {
  platform::TCreateContext ctx{app_};
  scene::LoadFormResource(*this, "mainform", Handlers(), ctx);
  BindComponents();
}

Tmainform::~Tmainform() = default;

// The keys have to match the handler names in the description. Each lambda is wrapped in its event
// type because std::any gives back only the exact type stored, not something convertible to it.
std::map<std::string, std::any> Tmainform::Handlers() {
  using platform::TGLProgressEvent;
  using platform::TNotifyEvent;
  using namespace std::placeholders;
  return {
      {"Timer1Timer", TNotifyEvent([this](platform::TObject* s) { Timer1Timer(s); })},
      {"GLCadencer1Progress", TGLProgressEvent([this](platform::TObject* s, double dt, double t) {
         // Goes through RunFrameSteps rather than the method of the same name, so a late frame
         // runs every step it is owed, or none if none is due.
         RunFrameSteps(s, dt, t);
       })},
      {"Sprite1Progress", TGLProgressEvent([this](platform::TObject* s, double dt, double t) {
         Sprite1Progress(s, dt, t);
       })},
      {"GLSprite2Progress", TGLProgressEvent([this](platform::TObject* s, double dt, double t) {
         GLSprite2Progress(s, dt, t);
       })},
      {"GLParticles1ActivateParticle",
       effects::TGLParticleEvent([this](platform::TObject* s, platform::TGLBaseSceneObject* p) {
         GLParticles1ActivateParticle(s, p);
       })},
      {"GLParticles2ActivateParticle",
       effects::TGLParticleEvent([this](platform::TObject* s, platform::TGLBaseSceneObject* p) {
         GLParticles2ActivateParticle(s, p);
       })},
      {"GLFullScreenViewer1KeyPress",
       platform::TKeyPressEvent([this](platform::TObject* s, char& key) {
         GLFullScreenViewer1KeyPress(s, key);
       })},
  };
}

// The type and name on each line must agree with the scene description, so renaming a component
// there means changing it here too.
void Tmainform::BindComponents() {
  Timer1 = &Component<platform::TTimer>("Timer1");
  World1 = &Component<platform::TGLWorld>("World1");
  GLParticleFXRenderer1 = &Component<effects::TGLParticleFXRenderer>("GLParticleFXRenderer1");
  GLSpaceText2 = &Component<text::TGLSpaceText>("GLSpaceText2");
  GLSpaceText1 = &Component<text::TGLSpaceText>("GLSpaceText1");
  GLBlur1 = &Component<effects::TGLBlur>("GLBlur1");
  GLParticles1 = &Component<effects::TGLParticles>("GLParticles1");
  Sprite1 = &Component<platform::TGLSprite>("Sprite1");
  GLHUDText1 = &Component<text::TGLHUDText>("GLHUDText1");
  GLCamera1 = &Component<platform::TGLCamera>("GLCamera1");
  GLCadencer1 = &Component<platform::TGLCadencer>("GLCadencer1");
  GLPointLightPFXManager1 =
      &Component<effects::TGLPointLightPFXManager>("GLPointLightPFXManager1");
  GLFireFXManager1 = &Component<effects::TGLFireFXManager>("GLFireFXManager1");
  GLFullScreenViewer1 = &Component<platform::TGLFullScreenViewer>("GLFullScreenViewer1");
  GLSprite1 = &Component<platform::TGLSprite>("GLSprite1");
  GLBitmapFont1 = &Component<text::TGLBitmapFont>("GLBitmapFont1");
  GLHUDText2 = &Component<text::TGLHUDText>("GLHUDText2");
  GLParticles2 = &Component<effects::TGLParticles>("GLParticles2");
  GLSprite2 = &Component<platform::TGLSprite>("GLSprite2");
  GLHUDSprite1 = &Component<text::TGLHUDSprite>("GLHUDSprite1");
  GLFreeForm1 = &Component<platform::TGLFreeForm>("GLFreeForm1");
  GLDummyCube1 = &Component<platform::TGLDummyCube>("GLDummyCube1");
  GLDummyCube2 = &Component<platform::TGLDummyCube>("GLDummyCube2");
  GLBlur3 = &Component<effects::TGLBlur>("GLBlur3");
  GLTorus1 = &Component<platform::TGLTorus>("GLTorus1");
}

void Tmainform::FormCreate(platform::TObject* /*Sender*/) {
  // SetFixedSeed has an effect only if called between the constructor and this point.
  random_.Randomize(hasFixedSeed_ ? fixedSeed_ : platform::TRandom::ClockSeed());
  titles_.clear();

  // Work from the executable's folder, whatever the caller's was.
  std::error_code error;
  // The error_code form does not throw by itself, so the failure can be raised as this program's
  // own EInOutError.
  std::filesystem::current_path(platform::TApplication::ExeFolder(), error);
  if (error) throw EInOutError("cannot enter the program's folder: " + error.message());

  AddTitle("Vantul", 3.0f);
  GLBlur1->SetRenderWidth(256);
  GLBlur1->SetRenderHeight(256);

  // A wrong player version ends the program with exit code 1, whereas a failed Init below only
  // warns and the show goes on.
  if (player_.GetVersion() != audio::kExpectedPlayerVersion) {
    platform::ShowWarning("Module player version 2.0 was not loaded!");
    throw TProgramHalt{1};
  }
  if (!player_.Init(audio::kDefaultDevice, audio::kMixFrequency, 0)) {
    platform::ShowWarning("Error initializing audio!");
  }
  LoadModule("song1");
  RunDemo();
}

// The size is narrowed to 32 bits, so a module has to be smaller than 4 GiB.
void Tmainform::LoadModule(const char* resourceName) {
  const auto bytes = platform::FindResource(resourceName);
  player_.MusicLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1);
}

// Returns only once the viewer is no longer active. Everything the handlers rely on, such as
// sizes, walk bounds and starting alphas, has to be set before the loop at the end.
void Tmainform::RunDemo() {
  // 820 * 50 / 280 is about 146.4, the focal length for a screen 1024 wide; it is scaled to the
  // real width below.
  GLCamera1->SetFocalLength(static_cast<float>(820 * 50) / 280.0f);

  GLFullScreenViewer1->UseCurrentResolution();
  GLFullScreenViewer1->SetWidth(kDisplayWidth);
  GLFullScreenViewer1->SetHeight(kDisplayHeight);

  // The width as a percentage of 1024. At 1024 f is 100 and nothing changes; at 2048 it is 200,
  // which doubles the focal length to about 292.9 and the walk bounds to 400 and 180.
  const float f = static_cast<float>(GLFullScreenViewer1->Width() / 10.24f);
  GLCamera1->SetFocalLength(GLCamera1->FocalLength() * f / 100.0f);
  FocalWalkTop = 200.0f * f / 100.0f;
  FocalWalkBottom = 90.0f * f / 100.0f;

  GLSpaceText1->SetVisible(false);

  // CreateParticle may return null, so only a real particle is handed back.
  if (platform::TGLBaseSceneObject* particle = GLParticles2->CreateParticle()) {
    GLParticles2->KillParticle(particle);
  }

  GLCadencer1->SetEnabled(true);
  GLFullScreenViewer1->Cursor = -1;
  GLFullScreenViewer1->Activate();

  // Read back after activation instead of using the constants, so the layout follows the size the
  // viewer reports.
  const int width = GLFullScreenViewer1->Width();
  const int height = GLFullScreenViewer1->Height();
  GLHUDSprite1->Material().FrontProperties().Diffuse().SetAlpha(0.0f);
  GLHUDSprite1->SetHeight(static_cast<float>(height));
  GLHUDSprite1->SetWidth(static_cast<float>(width));
  GLHUDSprite1->Position().SetX(width / 2.0f);
  GLHUDSprite1->Position().SetY(height / 2.0f);
  // Integer division drops the half pixel that the sprite's position above keeps: a width of 1025
  // gives 512 here and 512.5 there.
  GLHUDText2->Position().SetX(static_cast<float>(width / 2));

  GLFreeForm1->LoadFromStream("wetwerw.3ds", platform::LoadResource("snap"));
  GLFreeForm1->Material().Texture().SetDisabled(false);
  GLFreeForm1->Scale().Scale(static_cast<float>(kModelScaleFactor));
  // Starts fully transparent so that ModelFadeStep can raise it from tick 255 once the model is
  // visible.
  GLFreeForm1->Material().FrontProperties().Diffuse().SetAlpha(0.0f);

  // Timer, frame and key handlers get their turn in ProcessMessages; the short sleep keeps the
  // loop from taking a whole processor.
  while (GLFullScreenViewer1->Active()) {
    app_.ProcessMessages();
    app_.Clock().Sleep(1);
  }
  // Covers a viewer that went inactive without StopDemo; after Esc this is a second call.
  app_.Terminate();
}

// Music, timer and frame clock stop first, so the message pass that follows handles what is still
// queued while the viewer is active. Deactivating comes after that, because it is what lets the
// loop in RunDemo finish.
void Tmainform::StopDemo(platform::TObject* /*Sender*/, char& /*Key*/) {
  player_.MusicStop();
  Timer1->SetEnabled(false);
  GLCadencer1->SetEnabled(false);
  app_.ProcessMessages();
  app_.Clock().Sleep(1);
  GLFullScreenViewer1->Deactivate();
  app_.Terminate();
}

void Tmainform::RequestStop() {
  // The posted call captures this, so the form must still exist when the message is handled.
  app_.PostMessage([this] {
    // The key handler takes its key by reference and therefore needs a variable, not a literal.
    char escape = 27;
    GLFullScreenViewer1KeyPress(GLFullScreenViewer1, escape);
  });
}

// Drops the entries made by AddTitle; FormCreate clears the list as well before filling it.
void Tmainform::FormDestroy(platform::TObject* /*Sender*/) { titles_.clear(); }

}  // namespace show
