#pragma once
// Starting the show part-way (--from T), and pressing space at a chosen tick (--random-at T).
//
// The show's state at a tick is the sum of every frame and timer event before it, so a start
// at tick T plays the show from its beginning on a virtual clock, as fast as the scene's own
// work allows: every frame before T goes through the drawing with the rasteriser off, so that
// what drawing sets going still happens. Only the blurs carry earlier frames forward (each
// redraws its last image, faded and enlarged, under the new one), so their small offscreen
// images are drawn in full all the way. A shorter warm-up does not do: 600 frames of it match
// a run from the start at most ticks, but in 8 bits the darkest values stop fading (rounding
// keeps them), and a floor the blur picked up minutes earlier stays (at tick 200 of seed 7 a
// blue level of 10 over the whole frame). Nor may they be drawn smaller than the output asks
// and enlarged on arrival: at 2880 x 2160, images of the show's own size during the way there
// leave the first frame up to 227 levels off, and one a second later 34. From tick T on the run is
// as asked: captured, recorded, or shown in the window on the real clock, with the music where the
// show has it.

#include <memory>

#include "app/options.h"
#include "audio/deck_player.h"
#include "platform/clock.h"

namespace platform {
class TApplication;
}

namespace show {
class Tmainform;
}

namespace app {

// Virtual time while the show is advanced to its start, then the time of the clock the run
// was asked for, continued from there without a jump.
class TSeekClock final : public platform::TClock {
 public:
  // With `afterwards` null the virtual time simply goes on (captures and recordings).
  explicit TSeekClock(platform::TClock* afterwards) : afterwards_(afterwards) {}

  double Now() const override;
  void Sleep(int milliseconds) override;
  void WaitUntil(double seconds) override;

  // From now on the time is the other clock's.
  void Arrive();

 private:
  // The video's frame grid, as a capture's clock keeps it: the state reached at a tick is the
  // same whatever the run goes on to do.
  platform::TGridClock virtual_{kFramesPerSecond};
  platform::TClock* afterwards_;
  bool arrived_ = false;
  double offset_ = 0.0;  // added to the other clock's time
};

// The player as the show's handlers see it. While the show is advanced the music calls only
// note which tune would play since when; on arrival that tune starts where it would be.
class TSeekPlayer final : public audio::ModPlayer {
 public:
  TSeekPlayer(audio::DeckPlayer& player, const platform::TClock& clock)
      : player_(player), clock_(clock) {}

  std::uint32_t GetVersion() override { return player_.GetVersion(); }
  bool Init(int device, int frequency, std::uint32_t flags) override {
    return player_.Init(device, frequency, flags);
  }
  // Loading and freeing are silent, so they happen as they come.
  bool MusicLoad(bool memory, const void* data, std::uint32_t offset, std::uint32_t length,
                 std::uint32_t flags) override;
  bool MusicPlay() override;
  bool MusicStop() override;
  bool MusicFree() override;

  void Arrive();

 private:
  audio::DeckPlayer& player_;
  const platform::TClock& clock_;
  bool arrived_ = false;
  bool playing_ = false;   // a play since the last load, stop or free
  double playedFrom_ = 0;  // the clock's time of that play
};

// Follows the show's timer, whose events move the tick clock on: arrives at the starting tick
// and presses space at the random-mode tick.
class TSeek {
 public:
  TSeek(show::Tmainform& form, platform::TApplication& app, const TOptions& options,
        TSeekClock* clock, TSeekPlayer* player);

 private:
  // Runs after each event of the show's timer, which is what moves the tick clock on.
  void AfterTimer();
  // Runs after each progress pass, which moves the frames on.
  void AfterProgress(double time);
  void Arrive();

  show::Tmainform& form_;
  platform::TApplication& app_;
  int fromTick_;
  long long fromFrame_;
  int randomAtTick_;
  TSeekClock* clock_;    // null when the run starts at the beginning
  TSeekPlayer* player_;  // likewise
  bool seeking_;
  bool headless_;
  bool musicOnly_;  // no frame is drawn after the arrival either
  bool spacePressed_ = false;
};

// What a run needs to start where the options say: made before the application and the form,
// which run on its clock and play through its player, and attached to the form once it exists.
// Without --from and --random-at it hands back the given clock and player and does nothing.
class TShowStart {
 public:
  TShowStart(const TOptions& options, platform::TClock& clock, audio::DeckPlayer& player);

  platform::TClock& Clock() { return clock_ ? *clock_ : baseClock_; }
  audio::ModPlayer& Player() { return player_ ? static_cast<audio::ModPlayer&>(*player_) : basePlayer_; }
  // Call before the form's creation handler runs.
  void Attach(show::Tmainform& form, platform::TApplication& app);

 private:
  const TOptions& options_;
  platform::TClock& baseClock_;
  audio::DeckPlayer& basePlayer_;
  std::unique_ptr<TSeekClock> clock_;
  std::unique_ptr<TSeekPlayer> player_;
  std::unique_ptr<TSeek> seek_;
};

}  // namespace app
