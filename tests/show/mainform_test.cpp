/*
 * Drives the show's main form with a recording player and checks what a run leaves behind. The
 * tests work in two ways. Some run the whole start-up through FormCreate, which holds the caller
 * until the run is over; to look inside such a run they wrap OnTimer beforehand and end it with
 * RequestStop or a window event. The others skip the start-up, set the timeline state themselves
 * and call the timer, key and frame handlers directly, so no clock or display loop decides the
 * outcome. The display mode choice is tested alone, without a form.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effects/blur.h"
#include "effects/particles.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/presentation/display_modes.h"
#include "show/acts.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using audio::testing::Describe;

class MainformTest : public show::testing::FormTest {};

// A recording player that also lets a test look at the show when the music is stopped.
class WatchedPlayer : public audio::testing::RecordingPlayer {
 public:
  // Optional hook, run before the stop is recorded, while the form is still in the state it was in
  // when it asked for silence.
  std::function<void()> onStop;
  bool MusicStop() override {
    // Calling an empty std::function throws, so a player without a hook must skip it.
    if (onStop) onStop();
    return RecordingPlayer::MusicStop();
  }
};

// Logs every timeline event and frame progress of a running show.
void LogEvents(show::Tmainform& form, std::vector<std::string>& log) {
  // The form's own handler is copied out first because the assignment below replaces it. The
  // wrapper keeps that copy by value but the log by reference, so the log must outlive the run.
  auto timer = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&log, timer](platform::TObject* sender) {
    // Logged before the handler runs, so whatever the handler causes comes later in the log than
    // its own entry.
    log.push_back("timer");
    timer(sender);
  };
  auto frame = form.GLCadencer1->OnProgress;
  form.GLCadencer1->OnProgress = [&log, frame](platform::TObject* sender, double dt, double t) {
    log.push_back("frame");
    frame(sender, dt, t);
  };
}

TEST_F(MainformTest, StartUpPreparesTheSceneAndEscEndsTheRun) {
  show::Tmainform form(application, player, random);
  RunUntilFirstTimerEvent(form);

  // MusicPlay comes from the first timer event and MusicStop from the end of the run, so the list
  // spans start-up, one event and shutdown. The order matters as much as the calls.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()", "Init(-1, 44100, 0)",
                                               "MusicLoad(memory, 0, 148788, 1)", "MusicPlay()",
                                               "MusicStop()"}));
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_FALSE(form.GLCadencer1->Enabled());

  EXPECT_FLOAT_EQ(form.GLCamera1->FocalLength(), 146.42857f);
  EXPECT_FLOAT_EQ(form.FocalWalkTop, 200.0f);
  EXPECT_FLOAT_EQ(form.FocalWalkBottom, 90.0f);
  EXPECT_EQ(form.GLFullScreenViewer1->Width(), 1024);
  EXPECT_EQ(form.GLFullScreenViewer1->Height(), 768);
  EXPECT_FALSE(form.GLSpaceText1->Visible());
  EXPECT_FLOAT_EQ(form.GLHUDSprite1->Width(), 1024.0f);
  EXPECT_FLOAT_EQ(form.GLHUDSprite1->Height(), 768.0f);
  // Half of 1024 and half of 768, the mode set above; the form starts out at 800 x 600, so these
  // values also show that the layout was done after the size changed.
  EXPECT_FLOAT_EQ(form.GLHUDSprite1->Position().X(), 512.0f);
  EXPECT_FLOAT_EQ(form.GLHUDSprite1->Position().Y(), 384.0f);
  EXPECT_FLOAT_EQ(form.GLHUDSprite1->Material().FrontProperties().Diffuse().Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(form.GLHUDText2->Position().X(), 512.0f);
  EXPECT_EQ(form.GLFreeForm1->MeshObjects().size(), 11u);
  EXPECT_FALSE(form.GLFreeForm1->Material().Texture().Disabled());
  EXPECT_FLOAT_EQ(form.GLFreeForm1->Scale().X(), 20.0f);
  EXPECT_FLOAT_EQ(form.GLFreeForm1->Scale().Z(), 20.0f);
  EXPECT_FLOAT_EQ(form.GLFreeForm1->Material().FrontProperties().Diffuse().Alpha(), 0.0f);
  EXPECT_EQ(form.GLBlur1->RenderWidth(), 256);
  // Fatal on purpose: the next line indexes the list.
  ASSERT_EQ(form.Titles().size(), 1u);
  EXPECT_EQ(form.Titles()[0]->text, "Vantul");
  EXPECT_EQ(form.State().Tick, 0);  // 200 ms adds 20 of 100: the first event is tick 0
}

TEST_F(MainformTest, EscStopsTheMusicWhileTheDisplayIsUpAndNothingRunsAfterIt) {
  WatchedPlayer music;
  show::Tmainform form(application, music, random);
  std::vector<std::string> log;
  LogEvents(form, log);
  music.onStop = [&] {
    log.push_back(form.GLFullScreenViewer1->Active() ? "stop (display up)" : "stop (display gone)");
  };
  // Taken after LogEvents, so the calls nest: this counter, then the logger, then the form's
  // handler. The third event is therefore logged and finished before the stop is requested.
  auto timer = form.Timer1->OnTimer;
  int events = 0;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    timer(sender);
    if (++events == 3) form.RequestStop();
  };
  // Has to precede FormCreate, which does not return until the show has ended.
  form.SetFixedSeed(1);
  form.FormCreate(&form);

  // Only a stop made with the display up matches. A stop made too late is logged under the other
  // text, so the search reaches the end and the fatal check keeps stop + 1 from being formed.
  const auto stop = std::find(log.begin(), log.end(), "stop (display up)");
  ASSERT_NE(stop, log.end()) << "the music was not stopped while the display was up";
  EXPECT_EQ(std::count(log.begin(), stop, "timer"), 3);
  EXPECT_GT(std::count(log.begin(), stop, "frame"), 0);
  // Nothing at all may follow, so a second music stop would fail here just as a late event or
  // frame would.
  EXPECT_EQ(std::vector<std::string>(stop + 1, log.end()), std::vector<std::string>{})
      << "timeline events or frames ran after Esc";
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_TRUE(application.Terminated());
}

TEST_F(MainformTest, AClosedWindowEndsTheRunWithoutTheExplicitStops) {
  show::Tmainform form(application, player, random);
  auto timer = form.Timer1->OnTimer;
  int events = 0;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    timer(sender);
    // Equality, not "at least", so that the close event is queued once even if more timer events
    // follow.
    if (++events == 2) {
      // What the window system sends when the window is closed from outside.
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
      // value on error.
      ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
    }
  };
  form.SetFixedSeed(1);
  form.FormCreate(&form);  // returns only once the viewer is gone

  // The close event waits in SDL's queue, so further timer events may run before it is handled; an
  // exact count would depend on timing.
  EXPECT_GE(events, 2);
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_TRUE(application.Terminated());
  // Unlike a run ended by Esc, this one has no MusicStop, and the timer and cadencer below are
  // still enabled.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()", "Init(-1, 44100, 0)",
                                               "MusicLoad(memory, 0, 148788, 1)",
                                               "MusicPlay()"}));
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_TRUE(form.GLCadencer1->Enabled());
  application.Run();  // the application's own loop returns at once
  form.FormDestroy(&form);
  EXPECT_TRUE(form.Titles().empty());
}

TEST_F(MainformTest, StartUpWorksFromTheProgramsFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Starts from a folder other than the program's, so the check can pass only if the start-up
  // itself changes the folder.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  show::Tmainform form(application, player, random);
  std::filesystem::path during;
  auto timer = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    during = std::filesystem::current_path();
    timer(sender);
    form.RequestStop();
  };
  form.SetFixedSeed(1);
  form.FormCreate(&form);
  // The current folder belongs to the whole process, so it is put back before later tests run.
  std::filesystem::current_path(before);
  EXPECT_EQ(during, std::filesystem::path(platform::TApplication::ExeName()).parent_path());
}

TEST_F(MainformTest, StartUpWarmsTheSecondPoolWithOneParticleItDestroysAtOnce) {
  show::Tmainform form(application, player, random);
  int activations = 0;
  auto activate = form.GLParticles2->OnActivateParticle;
  form.GLParticles2->OnActivateParticle = [&](platform::TObject* sender,
                                              platform::TGLBaseSceneObject* particle) {
    ++activations;
    activate(sender, particle);
  };
  // No real count is -1, so a run whose timer never fired cannot pass for one with no activations
  // or children.
  int activationsAtStart = -1;
  int childrenAtStart = -1;
  auto timer = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    // Read before the form's handler runs, so only the start-up's particles are counted and not
    // those of the timeline.
    activationsAtStart = activations;
    childrenAtStart = form.GLParticles2->Count();
    timer(sender);
    form.RequestStop();
  };
  form.SetFixedSeed(1);
  form.FormCreate(&form);
  EXPECT_EQ(activationsAtStart, 1);
  EXPECT_EQ(childrenAtStart, 1) << "only the template is left";
  EXPECT_EQ(form.GLParticles2->PooledCount(), 0);
}

// The show's 1024 x 768 at the desktop's depth, from a list that (as the window system gives
// it) has the deepest modes first and shows 32-bit modes at 24 bits.
TEST(DisplayMode, TheShowsModeKeepsTheDesktopsDepth) {
  const std::vector<platform::TDisplayModeInfo> listed = {
      {1280, 1024, 24}, {1024, 768, 24}, {800, 600, 24},
      {1280, 1024, 16}, {1024, 768, 16}, {800, 600, 16},
      {1280, 1024, 8},  {640, 480, 8},
  };
  const struct {
    const char* label;
    std::vector<platform::TDisplayModeInfo> modes;
    int depth;
    // Index into modes, or -1 when none will do.
    int expected;
  } cases[] = {
      {"16-bit desktop", listed, 16, 4},
      {"32-bit desktop", listed, 32, 1},
      {"24-bit desktop", listed, 24, 1},
      {"8-bit desktop: no 1024 x 768 at 8 bits, the smallest deeper one", listed, 8, 4},
      {"no mode of that size at 16 bits: a deeper one", {{1280, 1024, 16}, {1024, 768, 24}}, 16, 1},
      {"no mode deep enough", {{1280, 1024, 16}, {1024, 768, 16}}, 32, -1},
      {"no mode large enough", {{800, 600, 24}, {1024, 600, 24}}, 32, -1},
      {"nothing listed", {}, 32, -1},
  };
  for (const auto& c : cases) {
    // The size must match exactly and the depth may only go up, by as little as possible. For the
    // 8-bit desktop, entry 6 has the right depth but is 1280 x 1024, so the choice is between
    // entries 1 (24 bits) and 4 (16 bits), and 4 wins. A 32-bit desktop accepts 24 bits, but not
    // 16.
    EXPECT_EQ(platform::ChooseDisplayMode(c.modes, 1024, 768, c.depth), c.expected) << c.label;
  }
}

TEST_F(MainformTest, AWrongPlayerVersionEndsTheProgramBeforeTheDisplayChanges) {
  player.version = 0x00010002;  // 2.1
  show::Tmainform form(application, player, random);
  testing::internal::CaptureStderr();
  try {
    form.FormCreate(&form);
    // Not fatal, so the test still reaches the call that ends the stderr capture.
    ADD_FAILURE() << "the start-up went on";
  } catch (const show::TProgramHalt& halt) {
    EXPECT_NE(halt.exitCode, 0);
  }
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("Module player version 2.0 was not loaded!"), std::string::npos);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()"}));
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_EQ(form.GLFullScreenViewer1->Width(), 800);  // never set to the show's mode
}

TEST_F(MainformTest, FailedAudioWarnsAndTheShowGoesOnSilently) {
  player.initResult = false;
  player.musicResult = false;
  show::Tmainform form(application, player, random);
  testing::internal::CaptureStderr();
  RunUntilFirstTimerEvent(form);
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("Error initializing audio!"), std::string::npos);
  // The same list as in a successful run: a failed Init does not keep the later music calls from
  // being made.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()", "Init(-1, 44100, 0)",
                                               "MusicLoad(memory, 0, 148788, 1)", "MusicPlay()",
                                               "MusicStop()"}));
  EXPECT_TRUE(application.Terminated());
}

// The music over the scripted show, driven by timer events alone.
TEST_F(MainformTest, TheTunesFollowTheTimeline) {
  show::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);  // as the start-up does
  std::vector<std::string> timeline;
  // Index of the first call not yet told. Each call is labelled with the tick of the event that
  // made it, as the list is drained after every event.
  std::size_t seen = 0;
  while (form.State().Tick < 240) {
    form.Timer1Timer(form.Timer1);
    for (; seen < player.calls.size(); ++seen) {
      timeline.push_back(std::to_string(form.State().Tick) + " " + Describe(player.calls[seen]));
    }
  }
  // The changes at 229 and 235 belong to captions, which are skipped while an earlier one is still
  // on. They happen on time because the captions before them end at 224 and 233. The size 60052 is
  // that of the song2 resource and must follow it if the tune changes.
  EXPECT_EQ(timeline, (std::vector<std::string>{"0 MusicPlay()", "229 MusicStop()",
                                                "235 MusicFree()",
                                                "235 MusicLoad(memory, 0, 60052, 1)",
                                                "235 MusicPlay()"}));
}

TEST_F(MainformTest, SpaceStartsRandomModeFromTick288Only) {
  show::Tmainform form(application, player, random);
  char space = ' ';
  form.State().Tick = show::kFirstRandomTick - 1;
  form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, space);
  EXPECT_FALSE(form.State().RandomMode);
  EXPECT_TRUE(player.calls.empty());

  form.State().Tick = show::kFirstRandomTick;
  form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, space);
  EXPECT_TRUE(form.State().RandomMode);
  // A deadline of 0 has already passed, so the boost is off and the random rules are free to start
  // a new one.
  EXPECT_EQ(form.State().BoostEnd, 0);
  EXPECT_TRUE(form.GLSpaceText1->Visible());
  EXPECT_FALSE(form.GLHUDSprite1->Visible());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MusicStop()"}));
}

TEST_F(MainformTest, KeysAreComparedExactly) {
  show::Tmainform form(application, player, random);
  for (char key : {'I', 'T', 't', 'x'}) {
    // A copy, so that the check after the call can tell whether the handler changed the key.
    char k = key;
    form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, k);
    EXPECT_EQ(k, key);
  }
  EXPECT_FALSE(form.GLHUDText1->Visible());
  char i = 'i';
  form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, i);
  EXPECT_TRUE(form.GLHUDText1->Visible());
}

TEST_F(MainformTest, ACaptionZoomsInStaysAndSpinsAway) {
  show::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);  // as the start-up does
  form.State().PresentsDone = true;  // no frames ran while "presents" was due to spin away
  while (form.State().Tick < 50) form.Timer1Timer(form.Timer1);
  ASSERT_EQ(form.GLHUDText2->Text(), "Vantul phase one.. colors..");
  EXPECT_EQ(form.State().CaptionEnd, 54);
  EXPECT_FLOAT_EQ(form.GLHUDText2->Position().Y(), 600 - 70);  // before start-up: 800 x 600
  int frames = 0;
  while (!form.State().CaptionGrown) {
    // Called with a zero time step: the zoom advances by a fixed amount per frame, not by elapsed
    // time.
    form.GLCadencer1Progress(form.GLCadencer1, 0, 0);
    // Turns a zoom that never finishes into a failure instead of an endless loop.
    ASSERT_LT(++frames, 100);
  }
  // 0.02 a frame up to 0.7; the Single sums fall just short of 0.7 on the 35th frame.
  EXPECT_EQ(frames, 36);
  // 36 full steps would give 0.72, so the last step is cut off at the target scale.
  EXPECT_FLOAT_EQ(form.GLHUDText2->Scale().X(), 0.7f);
  while (form.State().Tick <= 54) form.Timer1Timer(form.Timer1);
  frames = 0;
  while (form.GLHUDText2->Visible()) {
    form.GLCadencer1Progress(form.GLCadencer1, 0, 0);
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(form.State().CaptionEnd, -1);
  EXPECT_EQ(frames, 36);
  // 36 frames at -8 each give -288; the angle is not reset when the caption is hidden.
  EXPECT_FLOAT_EQ(form.GLHUDText2->Rotation(), -8.0f * frames);
}

}  // namespace
