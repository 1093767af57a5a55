#pragma once
// The main form over a virtual clock, a recording player and a headless viewer: the director's
// handlers can be called one by one, or the whole start-up run until the first timer event.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "show/mainform.h"
#include "audio/recording_player.h"
#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/scene_object.h"
#include "text/register_text_classes.h"

namespace show::testing {

// A scene object's alpha: its material's front diffuse alpha.
inline float AlphaOf(platform::TGLCustomSceneObject& o) {
  return o.Material().FrontProperties().Diffuse().Alpha();
}
inline void SetAlpha(platform::TGLCustomSceneObject& o, float alpha) {
  o.Material().FrontProperties().Diffuse().SetAlpha(alpha);
}
// A colour as text, so a failed comparison prints all four channels.
inline std::string Rgba(const platform::TGLColor& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", c.Red(), c.Green(), c.Blue(), c.Alpha());
  return text;
}
inline std::string Rgba(double r, double g, double b) {
  return Rgba(platform::TGLColor(static_cast<float>(r), static_cast<float>(g),
                                 static_cast<float>(b), 1.0f));
}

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
  void RunUntilFirstTimerEvent(show::Tmainform& form) {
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

}  // namespace show::testing
