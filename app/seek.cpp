/*
 * Runs the show up to its starting point on virtual time, then hands it over to the clock and
 * player the run goes on with. TShowStart builds the two wrappers first, and Attach passes them to
 * TSeek, which hooks itself behind the form's timer and progress handlers. Whichever hook first
 * sees its target reached calls TSeek::Arrive, which switches the display, the clock and the
 * player together.
 */
#include "app/seek.h"

#include <cmath>

#include "show/mainform.h"
#include "platform/application.h"
#include "platform/fullscreen_viewer.h"

namespace app {
double TSeekClock::Now() const {
  return arrived_ && afterwards_ ? afterwards_->Now() + offset_ : virtual_.Now();
}

void TSeekClock::Sleep(int milliseconds) {
  if (arrived_ && afterwards_) {
    afterwards_->Sleep(milliseconds);
  } else {
    virtual_.Sleep(milliseconds);
  }
}

void TSeekClock::WaitUntil(double seconds) {
  if (arrived_ && afterwards_) {
    // The reverse of Now: with an offset of 115, a wait until 121 becomes a wait until 6 on the
    // other clock.
    afterwards_->WaitUntil(seconds - offset_);
  } else {
    virtual_.WaitUntil(seconds);
  }
}

void TSeekClock::Arrive() {
  if (arrived_) return;
  // Keeps time continuous: virtual time 120 against a clock reading 5 gives an offset of 115, so
  // Now goes on from 120.
  if (afterwards_) offset_ = virtual_.Now() - afterwards_->Now();
  arrived_ = true;
}

bool TSeekPlayer::MusicLoad(bool memory, const void* data, std::uint32_t offset,
                            std::uint32_t length, std::uint32_t flags) {
  // A play noted for the previous tune must not start the new one on arrival.
  playing_ = false;
  return player_.MusicLoad(memory, data, offset, length, flags);
}

bool TSeekPlayer::MusicPlay() {
  if (arrived_) return player_.MusicPlay();
  playing_ = true;
  playedFrom_ = clock_.Now();
  return true;
}

bool TSeekPlayer::MusicStop() {
  playing_ = false;
  return player_.MusicStop();
}

bool TSeekPlayer::MusicFree() {
  playing_ = false;
  return player_.MusicFree();
}

void TSeekPlayer::Arrive() {
  if (arrived_) return;
  arrived_ = true;
  // A tune played at 30 s with arrival at 100 s starts 70 s in; one stopped or freed on the way
  // stays silent.
  if (playing_) player_.MusicPlayFrom(clock_.Now() - playedFrom_);
}

TSeek::TSeek(show::Tmainform& form, platform::TApplication& app, const TOptions& options,
             TSeekClock* clock, TSeekPlayer* player)
    : form_(form),
      app_(app),
      fromTick_(options.fromTick),
      fromFrame_(options.fromFrame),
      randomAtTick_(options.randomAtTick),
      clock_(clock),
      player_(player),
      seeking_(options.StartsPartWay()),
      headless_(options.Headless()),
      musicOnly_(options.MusicOnly()) {
  INTRO_ASSERT(!seeking_ || (clock_ && player_),
               "TSeek: a start part-way needs its clock and its player");
  if (seeking_) {
    form_.GLFullScreenViewer1->FrameDisplay = platform::fdOffscreenOnly;
    form_.GLFullScreenViewer1->FramePerStep = true;
  }
  // The tick changes only at a timer event, and the frame painted right after it already
  // belongs to the new tick: arriving at the next progress would be a frame late.
  platform::TTimer& timer = *form_.Timer1;
  // The capture copies the old handler before the assignment replaces it, so it still runs first
  // and AfterTimer sees the tick it leaves. The lambda holds this object's address, so the object
  // must outlive the timer's events.
  timer.OnTimer = [this, timerHandler = timer.OnTimer](platform::TObject* sender) {
    timerHandler(sender);
    AfterTimer();
  };
  // A frame is painted after the progress to its time.
  if (fromFrame_ > 0) {
    auto& progress = form_.GLCadencer1->OnProgress;
    progress = [this, handler = progress](platform::TObject* sender, double delta, double time) {
      if (handler) handler(sender, delta, time);
      AfterProgress(time);
    };
  }
}

void TSeek::AfterProgress(double time) {
  // Rounding absorbs small errors in the time: at 60 frames per second, 1.9999 s counts as frame
  // 120, where truncation would give 119.
  if (seeking_ && std::llround(time * kFramesPerSecond) >= fromFrame_) Arrive();
}

void TSeek::AfterTimer() {
  const int tick = form_.State().Tick;
  if (seeking_ && fromTick_ > 0 && tick >= fromTick_) Arrive();
  if (randomAtTick_ >= 0 && !spacePressed_ && tick >= randomAtTick_) {
    // Set before posting, since the tick test stays true at later timer events and would post the
    // key again.
    spacePressed_ = true;
    app_.PostInput([this] {
      char space = ' ';
      form_.GLFullScreenViewer1KeyPress(form_.GLFullScreenViewer1, space);
    });
  }
}

void TSeek::Arrive() {
  // Cleared so that neither hook arrives a second time.
  seeking_ = false;
  form_.GLFullScreenViewer1->FrameDisplay = musicOnly_ ? platform::fdUnseen : platform::fdShown;
  // A window goes on at the pace of its screen.
  form_.GLFullScreenViewer1->FramePerStep = headless_;
  clock_->Arrive();
  player_->Arrive();
}

TShowStart::TShowStart(const TOptions& options, platform::TClock& clock,
                       audio::DeckPlayer& player)
    : options_(options), baseClock_(clock), basePlayer_(player) {
  if (!options.StartsPartWay()) return;
  // A capture or recording stays on virtual time; a window goes on in real time.
  clock_ = std::make_unique<TSeekClock>(options.Headless() ? nullptr : &clock);
  player_ = std::make_unique<TSeekPlayer>(player, *clock_);
}

void TShowStart::Attach(show::Tmainform& form, platform::TApplication& app) {
  // With only a random-mode tick, the clock and player passed on are null; TSeek then never starts
  // seeking, so its Arrive, which dereferences both, is not reached.
  if (!options_.StartsPartWay() && options_.randomAtTick < 0) return;
  seek_ = std::make_unique<TSeek>(form, app, options_, clock_.get(), player_.get());
}

}  // namespace app
