// The keys: recolouring, the information line, random mode and the exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "effects/fire_fx.h"
#include "effects/point_light_pfx.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/fullscreen_viewer.h"
#include "platform/torus.h"
#include "show/acts.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using show::testing::AlphaOf;
using show::testing::Rgba;

// Drives the form's key handler directly, without a window, and checks both what a key changes and
// what it leaves alone. Most tests build a form, take a text snapshot of its state, press a key
// and compare snapshots, so an unexpected side effect fails as well as a missing one. The random
// generator is shared with the form and reseeded before each test, which lets the tests predict
// colours and count draws. One test runs the show itself through FormCreate to see the keys act
// inside the loop.
constexpr char kEscape = 27;

// The helpers work as a set: Press acts, Observe captures the outcome, and FirstReals and
// TookDraws replay the seed to check the random numbers used. A new property that a key can change
// belongs in Observe, or the comparisons will not notice it.
class KeysTest : public show::testing::FormTest {
 protected:
  static constexpr std::uint32_t kSeed = 4711;

  // Runs before the test body builds its form, so draws made while constructing the form would
  // count in TookDraws too.
  void SetUp() override { random.Randomize(kSeed); }

  // Presses `key` and checks that the handler leaves it as it was.
  static void Press(show::Tmainform& form, char key) {
    // The handler takes the key by reference, so it gets a copy that can be compared with the
    // original afterwards.
    char k = key;
    form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, k);
    EXPECT_EQ(k, key) << "the handler changed the key";
  }

  // The next `n` reals the generator gives after its seed.
  static std::vector<double> FirstReals(int n) {
    // A second generator with the same seed yields the same sequence while leaving the fixture's
    // own generator untouched.
    platform::TRandom replay(kSeed);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(replay.Random());
    return values;
  }

  // The generator has made exactly `count` draws since the seed.
  bool TookDraws(int count) const {
    platform::TRandom replay(kSeed);
    for (int i = 0; i < count; ++i) replay.Random();
    // Probing a copy keeps the check from advancing the shared generator. After three draws, for
    // example, the fourth value of both sequences must agree; one draw too many or too few puts
    // them out of step.
    platform::TRandom probe = random;
    return probe.Random() == replay.Random();
  }

  // Everything a key may change, as text.
  static std::map<std::string, std::string> Observe(show::Tmainform& f) {
    auto onOff = [](bool v) { return std::string(v ? "on" : "off"); };
    auto num = [](double v) { return std::to_string(v); };
    auto& fire = *f.GLFireFXManager1;
    auto& pl = *f.GLPointLightPFXManager1;
    // Numbers become text with six decimals, so smaller differences go unseen. In the fire entry
    // the leading "on" means that Disabled is true, that is, the fire is out.
    return {
        {"title.ambient", Rgba(f.GLSpaceText1->Material().FrontProperties().Ambient())},
        {"pl.inner", Rgba(pl.ColorInner())},
        {"pl.outer", Rgba(pl.ColorOuter())},
        {"pl.acc", num(pl.Acceleration().X()) + "," + num(pl.Acceleration().Z())},
        {"info.visible", onOff(f.GLHUDText1->Visible())},
        {"RandomMode", onOff(f.State().RandomMode)},
        {"BoostEnd", num(f.State().BoostEnd)},
        {"torus", onOff(f.GLTorus1->Visible()) + " " + num(AlphaOf(*f.GLTorus1))},
        {"fire", onOff(fire.Disabled) + " " + num(fire.FireRadius) + " " + num(fire.FireDensity) +
                     " " + num(fire.MaxParticles())},
        {"logo.visible", onOff(f.GLHUDSprite1->Visible())},
        {"title.visible", onOff(f.GLSpaceText1->Visible())},
        {"emitter.visible", onOff(f.GLSpaceText2->Visible())},
        {"timer", onOff(f.Timer1->Enabled())},
        {"cadencer", onOff(f.GLCadencer1->Enabled())},
    };
  }

  // The end of the show as the offer of random mode leaves it, with the point lights swinging.
  static void AsAtTheEndOfTheShow(show::Tmainform& form, int tick) {
    // Apart from the tick, the values here differ from those that space is expected to restore,
    // such as 512 particles against 256, so a reset that is left out shows up in the comparison.
    form.State().Tick = tick;
    form.State().BoostEnd = 10000;
    form.GLTorus1->SetVisible(true);
    form.GLTorus1->Material().FrontProperties().Diffuse().SetAlpha(0.6f);
    auto& fire = *form.GLFireFXManager1;
    fire.Disabled = false;
    fire.FireRadius = 2.0f;
    fire.FireDensity = 2.0f;
    fire.SetMaxParticles(512);
    form.GLHUDSprite1->SetVisible(true);
    form.GLPointLightPFXManager1->Acceleration().SetX(-7.0f);
    form.GLPointLightPFXManager1->Acceleration().SetZ(4.5f);
    form.GLSpaceText2->SetVisible(false);
    form.GLSpaceText1->SetVisible(false);
  }
};

TEST_F(KeysTest, OneGivesTheTitleARandomColour) {
  show::Tmainform form(application, player, random);
  const auto before = Observe(form);
  Press(form, '1');
  // The first three reals of the seed are red, green and blue in the order drawn.
  const std::vector<double> v = FirstReals(3);
  EXPECT_EQ(Rgba(form.GLSpaceText1->Material().FrontProperties().Ambient()),
            Rgba(v[0], v[1], v[2]));
  EXPECT_TRUE(TookDraws(3));
  auto after = Observe(form);
  // Putting the old colour back exempts this one entry, so the comparison below demands that
  // everything else is unchanged.
  after["title.ambient"] = before.at("title.ambient");
  EXPECT_EQ(after, before);
}

TEST_F(KeysTest, TwoGivesThePointLightsRandomColoursInnerFirst) {
  show::Tmainform form(application, player, random);
  const auto before = Observe(form);
  Press(form, '2');
  const std::vector<double> v = FirstReals(6);
  // Inner takes reals 0 to 2 and outer 3 to 5; swapping the order of the two in the handler would
  // fail here.
  EXPECT_EQ(Rgba(form.GLPointLightPFXManager1->ColorInner()), Rgba(v[0], v[1], v[2]));
  EXPECT_EQ(Rgba(form.GLPointLightPFXManager1->ColorOuter()), Rgba(v[3], v[4], v[5]));
  EXPECT_TRUE(TookDraws(6));
  auto after = Observe(form);
  after["pl.inner"] = before.at("pl.inner");
  after["pl.outer"] = before.at("pl.outer");
  EXPECT_EQ(after, before);
}

TEST_F(KeysTest, ITogglesTheInformationLine) {
  show::Tmainform form(application, player, random);
  ASSERT_FALSE(form.GLHUDText1->Visible());
  Press(form, 'i');
  EXPECT_TRUE(form.GLHUDText1->Visible());
  // The capital letter must leave the line visible, as only the small one toggles it.
  Press(form, 'I');
  EXPECT_TRUE(form.GLHUDText1->Visible());
  Press(form, 'i');
  EXPECT_FALSE(form.GLHUDText1->Visible());
  EXPECT_TRUE(TookDraws(0));
}

TEST_F(KeysTest, SpaceBeforeTick288DoesNothing) {
  show::Tmainform form(application, player, random);
  // One tick below the limit, with everything set so that a reset would be visible.
  AsAtTheEndOfTheShow(form, show::kFirstRandomTick - 1);
  const auto before = Observe(form);
  Press(form, ' ');
  EXPECT_EQ(Observe(form), before);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_TRUE(TookDraws(0));
}

TEST_F(KeysTest, SpaceFromTick288StartsRandomModeAndAgainRepeatsEveryStep) {
  show::Tmainform form(application, player, random);
  AsAtTheEndOfTheShow(form, show::kFirstRandomTick);
  // Built before the key press, so the three colours and the cadencer entry hold their present
  // values and must survive the switch to random mode.
  const std::map<std::string, std::string> randomModeStart = {
      {"title.ambient", Observe(form).at("title.ambient")},
      {"pl.inner", Observe(form).at("pl.inner")},
      {"pl.outer", Observe(form).at("pl.outer")},
      {"pl.acc", "0.000000,0.000000"},
      {"info.visible", "off"},
      {"RandomMode", "on"},
      {"BoostEnd", "0.000000"},
      {"torus", "off 0.000000"},
      {"fire", "on 1.000000 1.000000 256.000000"},
      {"logo.visible", "off"},
      {"title.visible", "on"},
      {"emitter.visible", "on"},
      {"timer", "on"},
      {"cadencer", Observe(form).at("cadencer")},
  };
  Press(form, ' ');
  EXPECT_EQ(Observe(form), randomModeStart);
  EXPECT_EQ(Calls(), std::vector<std::string>{"MusicStop()"});
  EXPECT_TRUE(TookDraws(0));

  // Random mode has shown the torus, lit the fire and begun a boost: space undoes it all.
  AsAtTheEndOfTheShow(form, 400);
  // RandomMode is still on from the first press, so this covers space within random mode; the
  // recorded calls accumulate, hence two stops below.
  Press(form, ' ');
  EXPECT_EQ(Observe(form), randomModeStart);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MusicStop()", "MusicStop()"}));
}

TEST_F(KeysTest, EscStopsTheShowAtAnyTick) {
  struct Row {
    int tick;
    bool randomMode;
  };
  for (const Row row : {Row{0, false}, Row{150, false}, Row{288, false}, Row{300, true}}) {
    SCOPED_TRACE(row.tick);
    // Each row needs its own application and player, since termination and recorded calls would
    // otherwise carry over from the row before.
    platform::TApplication app{clock};
    audio::testing::RecordingPlayer music;
    show::Tmainform form(app, music, random);
    form.State().Tick = row.tick;
    form.State().RandomMode = row.randomMode;
    ASSERT_TRUE(form.Timer1->Enabled());
    // Switched on by hand because FormCreate is not run here; the later check that it is off then
    // proves that Esc did it.
    form.GLCadencer1->SetEnabled(true);
    Press(form, kEscape);
    EXPECT_EQ(music.Descriptions(), std::vector<std::string>{"MusicStop()"});
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(form.GLCadencer1->Enabled());
    EXPECT_FALSE(form.GLFullScreenViewer1->Active());
    EXPECT_TRUE(app.Terminated());
    // Esc ends the show without switching random mode on or off.
    EXPECT_EQ(form.State().RandomMode, row.randomMode);
  }
}

// Esc during a running show in random mode: the show ends with the music stopped by space and
// again by Esc, and the viewer gone.
TEST_F(KeysTest, EscEndsARunningShowInRandomMode) {
  show::Tmainform form(application, player, random);
  // The original handler must be saved before it is replaced, so that the wrapper can still run
  // the show's own timer work first.
  auto handler = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&form, handler](platform::TObject* sender) {
    handler(sender);
    // Jumps past the first random tick, so that the space below is accepted at once instead of
    // after a long run.
    form.State().Tick = 300;
    char space = ' ';
    form.GLFullScreenViewer1KeyPress(form.GLFullScreenViewer1, space);
    form.RequestStop();
  };
  form.SetFixedSeed(1);
  form.FormCreate(&form);
  EXPECT_TRUE(form.State().RandomMode);
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(form.GLFullScreenViewer1->Active());
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_FALSE(form.GLCadencer1->Enabled());
  const std::vector<std::string> calls = Calls();
  // Guards the iterator arithmetic below, which would step before the start of a shorter list.
  ASSERT_GE(calls.size(), 3u);
  // Only the last three calls are compared, so whatever the start-up recorded earlier does not
  // matter.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"MusicPlay()", "MusicStop()", "MusicStop()"}));
}

TEST_F(KeysTest, OtherKeysDoNothing) {
  show::Tmainform form(application, player, random);
  // At this tick space would take effect, so a key wrongly treated like it would change the
  // snapshot.
  AsAtTheEndOfTheShow(form, 300);
  const auto before = Observe(form);
  // Includes close neighbours of the keys in use: codes 26 and 28 on either side of Esc at 27, '!'
  // right after space, and '0' and '3' around '1' and '2'.
  for (char key : {'t', 'T', 'I', '3', '0', 'q', 'A', 'x', '\r', '\n', '\t', '\b', '\x7f', '\x1c',
                   '\x1a', '!'}) {
    // Traced as a number because several of these characters cannot be printed.
    SCOPED_TRACE(static_cast<int>(key));
    Press(form, key);
    EXPECT_EQ(Observe(form), before);
  }
  EXPECT_TRUE(player.calls.empty());
  EXPECT_FALSE(application.Terminated());
  EXPECT_TRUE(TookDraws(0));
}

}  // namespace
