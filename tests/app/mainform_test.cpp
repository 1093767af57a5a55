/*
 * Drives the main form through its start-up, timer events, frames and key presses, and checks the
 * state left in the scene objects and the calls recorded by the player. Some tests go through
 * FormCreate. The others skip it and call Timer1Timer, GLCadencer1Progress or the key handler
 * directly, so their form keeps its size from before start-up and their call log starts empty.
 * Player settings have to be changed before FormCreate runs, because start-up is what consults
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/blur.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using audio::testing::Describe;

class MainformTest : public app::testing::FormTest {};

// FormCreate comes back only after the stop requested in the first timer event has ended the run.
// Everything below is therefore read after shutdown: viewer, timer and cadencer are off, while the
// scene still holds what start-up prepared.
TEST_F(MainformTest, StartUpPreparesTheSceneAndEscEndsTheRun) {
  app::Tmainform form(application, player, random);
  RunUntilFirstTimerEvent(form);

  // The whole list is compared, so an extra, missing or reordered call fails too.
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
  // The middle of the screen: 1024 / 2 = 512 and 768 / 2 = 384.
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
  ASSERT_EQ(form.Titles().size(), 1u);
  EXPECT_EQ(form.Titles()[0]->text, "Vantul");
  EXPECT_EQ(form.State().Tick, 0);  // 200 ms adds 20 of 100: the first event is tick 0
}

TEST_F(MainformTest, AWrongPlayerVersionEndsTheProgramBeforeTheDisplayChanges) {
  // The low half of the number carries the 2 and the high half the 1.
  player.version = 0x00010002;  // 2.1
  app::Tmainform form(application, player, random);
  testing::internal::CaptureStderr();
  try {
    form.FormCreate(&form);
    // Reached only if FormCreate returns normally; the expected way out is the TProgramHalt caught
    // below.
    ADD_FAILURE() << "the start-up went on";
  } catch (const app::TProgramHalt& halt) {
    EXPECT_NE(halt.exitCode, 0);
  }
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("Module player version 2.0 was not loaded!"), std::string::npos);
  // GetVersion standing alone shows that the halt comes before Init and before any music is
  // loaded.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()"}));
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_EQ(form.GLFullScreenViewer1->Width(), 800);  // never set to the show's mode
}

TEST_F(MainformTest, FailedAudioWarnsAndTheShowGoesOnSilently) {
  player.initResult = false;
  player.musicResult = false;
  app::Tmainform form(application, player, random);
  testing::internal::CaptureStderr();
  RunUntilFirstTimerEvent(form);
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("Error initializing audio!"), std::string::npos);
  // The same five calls as in a start-up with working audio: a failed result makes the form skip
  // none of the later ones.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVersion()", "Init(-1, 44100, 0)",
                                               "MusicLoad(memory, 0, 148788, 1)", "MusicPlay()",
                                               "MusicStop()"}));
  EXPECT_TRUE(application.Terminated());
}

// The music over the scripted show, driven by timer events alone.
TEST_F(MainformTest, TheTunesFollowTheTimeline) {
  app::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);  // as the start-up does
  std::vector<std::string> timeline;
  // Counts the recorded calls already copied to the timeline, so each call is labelled once, with
  // the tick found after the event that made it.
  std::size_t seen = 0;
  while (form.State().Tick < 240) {
    form.Timer1Timer(form.Timer1);
    for (; seen < player.calls.size(); ++seen) {
      timeline.push_back(std::to_string(form.State().Tick) + " " + Describe(player.calls[seen]));
    }
  }
  // The log opens with MusicPlay because FormCreate, which loads the first tune, was not run. At
  // 235 the order matters: the old tune is freed before the next is loaded.
  EXPECT_EQ(timeline, (std::vector<std::string>{"0 MusicPlay()", "229 MusicStop()",
                                                "235 MusicFree()",
                                                "235 MusicLoad(memory, 0, 60052, 1)",
                                                "235 MusicPlay()"}));
}

TEST_F(MainformTest, SpaceStartsRandomModeFromTick288Only) {
  app::Tmainform form(application, player, random);
  char space = ' ';
  // Setting the tick directly puts the form at the boundary without running the events before it.
  form.State().Tick = 287;
  form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, space);
  EXPECT_FALSE(form.State().RandomMode);
  EXPECT_TRUE(player.calls.empty());

  form.State().Tick = 288;
  form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, space);
  EXPECT_TRUE(form.State().RandomMode);
  EXPECT_EQ(form.State().BoostEnd, 0);
  EXPECT_TRUE(form.GLSpaceText1->Visible());
  EXPECT_FALSE(form.GLHUDSprite1->Visible());
  // One entry for two presses: the refused one at 287 left the music alone.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MusicStop()"}));
}

TEST_F(MainformTest, KeysAreComparedExactly) {
  app::Tmainform form(application, player, random);
  for (char key : {'I', 'T', 't', 'x'}) {
    // The handler gets a copy, so the check after the call can tell whether it altered the key.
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
  app::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);  // as the start-up does
  form.State().PresentsDone = true;  // no frames ran while "presents" was due to spin away
  while (form.State().Tick < 50) form.Timer1Timer(form.Timer1);
  ASSERT_EQ(form.GLHUDText2->Text(), "Vantul phase one.. colors..");
  EXPECT_EQ(form.State().CaptionEnd, 54);
  EXPECT_FLOAT_EQ(form.GLHUDText2->Position().Y(), 600 - 70);  // before start-up: 800 x 600
  int frames = 0;
  while (!form.State().CaptionGrown) {
    // Both numbers passed are 0 and the caption still grows: its step belongs to the call, not to
    // elapsed time.
    form.GLCadencer1Progress(form.GLCadencer1, 0, 0);
    // Stops the test if the caption never finishes, where the loop would otherwise run for ever.
    ASSERT_LT(++frames, 100);
  }
  // 0.02 a frame up to 0.7; the Single sums fall just short of 0.7 on the 35th frame.
  EXPECT_EQ(frames, 36);
  EXPECT_FLOAT_EQ(form.GLHUDText2->Scale().X(), 0.7f);
  while (form.State().Tick <= 54) form.Timer1Timer(form.Timer1);
  // Restarted so that the rotation check below counts only the frames of the caption's departure.
  frames = 0;
  while (form.GLHUDText2->Visible()) {
    form.GLCadencer1Progress(form.GLCadencer1, 0, 0);
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(form.State().CaptionEnd, -1);
  EXPECT_EQ(frames, 36);
  // 36 frames at -8 each make -288, so the growing frames added no rotation of their own.
  EXPECT_FLOAT_EQ(form.GLHUDText2->Rotation(), -8.0f * frames);
}

}  // namespace
