#pragma once
// The main form over a virtual clock, a recording player and a headless viewer: the director's
// handlers can be called one by one, or the whole start-up run until the first timer event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainform.h"
#include "audio/recording_player.h"
#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "text/register_text_classes.h"

namespace app::testing {

class FormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& registry = platform::TClassRegistry::Instance();
    platform::RegisterPlatformClasses(registry);
    text::RegisterTextClasses(registry);
    effects::RegisterEffectClasses(registry);
    platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& call : player.calls) out.push_back(audio::testing::Describe(call));
    return out;
  }

  // Runs the start-up; the run ends (as by Esc) on the first timer event.
  void RunUntilFirstTimerEvent(app::Tmainform& form) {
    auto handler = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&form, handler](platform::TObject* sender) {
      handler(sender);
      form.RequestStop();
    };
    form.SetFixedSeed(1);
    form.FormCreate(&form);
  }

  platform::TVirtualClock clock;
  platform::TApplication application{clock};
  audio::testing::RecordingPlayer player;
  platform::TRandom random;
};

}  // namespace app::testing
