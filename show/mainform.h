#pragma once
// The intro's one form: it owns every component of the scene description and holds the
// handlers that drive them — start-up and shutdown, the tick timeline, the per-frame
// animation, the fountain callbacks and the keys.

#include <any>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/random.h"
#include "show/random_walks.h"
#include "show/timeline_state.h"
#include "show/title_list.h"
#include "audio/mod_player.h"
#include "platform/application.h"
#include "platform/cadencer.h"
#include "platform/form.h"
#include "platform/types.h"

namespace platform {
class TGLCadencer;
class TGLCamera;
class TGLDummyCube;
class TGLFreeForm;
class TGLFullScreenViewer;
class TGLSprite;
class TGLTorus;
class TGLWorld;
class TGLBaseSceneObject;
}  // namespace platform
namespace text {
class TGLBitmapFont;
class TGLHUDSprite;
class TGLHUDText;
class TGLSpaceText;
}  // namespace text
namespace effects {
class TGLBlur;
class TGLFireFXManager;
class TGLParticleFXRenderer;
class TGLParticles;
class TGLPointLightPFXManager;
}  // namespace effects

namespace show {

// The start-up ended the program on purpose (a wrong player version); carries the exit code.
struct TProgramHalt {
  int exitCode;
};

// An input/output error during start-up.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Tmainform : public platform::TForm {
 public:
  INTRO_COMPONENT_CLASS(Tmainform)
  // Loads the scene description: every component exists with its stored settings once this
  // returns (FormCreate has not run yet).
  Tmainform(platform::TApplication& app, audio::ModPlayer& player, platform::TRandom& random);
  ~Tmainform() override;

  // The creation handler: returns only when the intro has ended.
  void FormCreate(platform::TObject* Sender);
  void FormDestroy(platform::TObject* Sender);

  // Fixes the seed instead of taking it from the clock (replays, captures, tests).
  void SetFixedSeed(std::uint32_t seed) { fixedSeed_ = seed; hasFixedSeed_ = true; }
  // One animation step per drawn frame, even when frames come late.
  void SetStrictFrames(bool strict) { frameSteps_.Strict = strict; }

  // Handlers.
  void Timer1Timer(platform::TObject* Sender);
  void GLCadencer1Progress(platform::TObject* Sender, double deltaTime, double newTime);
  void GLFullScreenViewer1KeyPress(platform::TObject* Sender, char& Key);
  void Sprite1Progress(platform::TObject* Sender, double deltaTime, double newTime);
  void GLSprite2Progress(platform::TObject* Sender, double deltaTime, double newTime);
  void GLParticles1ActivateParticle(platform::TObject* Sender,
                                    platform::TGLBaseSceneObject* particle);
  void GLParticles2ActivateParticle(platform::TObject* Sender,
                                    platform::TGLBaseSceneObject* particle);

  // Ends the show as Esc does, from the message loop (safe to call while painting).
  void RequestStop();

  const TFrameAnimationState& FrameState() const { return frame_; }
  const TTimelineState& State() const { return state_; }
  TTimelineState& State() { return state_; }
  const TTitleList& Titles() const { return titles_; }
  // Appends a title word the faded-out title may come back as.
  void AddTitle(const std::string& text, float scale) {
    titles_.push_back(std::make_unique<TEntry>(text, scale));
  }

  // The components, by their names in the description.
  platform::TTimer* Timer1;
  platform::TGLWorld* World1;
  effects::TGLParticleFXRenderer* GLParticleFXRenderer1;
  text::TGLSpaceText* GLSpaceText2;
  text::TGLSpaceText* GLSpaceText1;
  effects::TGLBlur* GLBlur1;
  effects::TGLParticles* GLParticles1;
  platform::TGLSprite* Sprite1;
  text::TGLHUDText* GLHUDText1;
  platform::TGLCamera* GLCamera1;
  platform::TGLCadencer* GLCadencer1;
  effects::TGLPointLightPFXManager* GLPointLightPFXManager1;
  effects::TGLFireFXManager* GLFireFXManager1;
  platform::TGLFullScreenViewer* GLFullScreenViewer1;
  platform::TGLSprite* GLSprite1;
  text::TGLBitmapFont* GLBitmapFont1;
  text::TGLHUDText* GLHUDText2;
  effects::TGLParticles* GLParticles2;
  platform::TGLSprite* GLSprite2;
  text::TGLHUDSprite* GLHUDSprite1;
  platform::TGLFreeForm* GLFreeForm1;
  platform::TGLDummyCube* GLDummyCube1;
  platform::TGLDummyCube* GLDummyCube2;
  effects::TGLBlur* GLBlur3;
  platform::TGLTorus* GLTorus1;

  // Bounds of the focal-length walk, scaled to the screen width at start-up.
  float FocalWalkTop = 200.0f;
  float FocalWalkBottom = 90.0f;

 private:
  std::map<std::string, std::any> Handlers();
  void BindComponents();
  void RunDemo();
  void StopDemo(platform::TObject* Sender, char& Key);
  // Hands the player the embedded module of that name.
  void LoadModule(const char* resourceName);

  // (r, g, b, 1) from three draws in that order.
  platform::TVector RandomColor();
  // A fountain particle's fade over its ten seconds, then its end.
  void FadeOrKill(effects::TGLParticles& pool, platform::TObject* Sender, double newTime);

  // Captions and titles.
  void ShowCaption(const std::string& text, int duration, float scale);
  // Shows the caption due at this tick, if it is due and none is still on screen.
  bool CaptionDue(int tick) const;
  void ShowScheduledCaption(int tick);
  void CaptionGrowStep();
  void CaptionShrinkStep();
  void PickTitle();

  // The timeline.
  void RunSchedule();
  // The schedule's rows that do more than one thing, in the order they run.
  void StartMusic();
  void ShowPresents();
  void SwingLightsUnderPresents();
  void StartTitle();
  void ChangeLightColours();
  void ShowCaptionAndTwoTitles(int tick);
  void ChangeTitleAmbient();
  void ShowCaptionAndSpeedUp(int tick);
  void ShowCaptionAndLoseControl(int tick);
  void BurnAndSwingLights();
  void NextFireBurst(float minSpeed, float maxSpeed, float lifeFactor);
  void LastFireBurst();
  void GoDarkWithCaption(int tick);
  void ShowCaptionAndSecondTune(int tick);
  void StartModelScene();
  void ShowModel();
  void StopEmitterBeforeClosing();
  void StartClosing();
  void ShowLogo();
  void RandomModeRules();
  void UpdateInformationLine();
  // A point of the cube of side 3 around a pool's origin.
  platform::TVector RandomPosition();
  void PlaceNewParticle(effects::TGLParticles& pool);

  // The frame animation: the frame clock's progress runs GLCadencer1Progress once for every
  // step the frame is owed.
  void RunFrameSteps(platform::TObject* Sender, double deltaTime, double newTime);
  void OpeningStep();
  void ModelFadeStep();
  void TorusCycleStep();
  void RandomTorusStep();

  // The bounded random walks.
  float PitchWalk(float v);
  float RollWalk(float v);
  float AlphaWalk(float v);
  float FocalWalk(float v);
  int IntervalWalk(int v);

  platform::TApplication& app_;
  audio::ModPlayer& player_;
  platform::TRandom& random_;
  std::uint32_t fixedSeed_ = 0;
  bool hasFixedSeed_ = false;
  TTitleList titles_;
  TTimelineState state_;
  TFrameAnimationState frame_;
  platform::TGLFrameSteps frameSteps_;
  TWalkDirections walks_;
};

}  // namespace show
