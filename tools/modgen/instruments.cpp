/*
 * Synthesises the band's samples. Each maker computes its signal in floating point at the playback
 * rate of the note it is meant for, then hands it to Finish, which checks the length, converts to
 * 8 bits and records the loop. The drums step noise, filters and, in the kicks, an oscillator
 * phase once per sample, so they must be rendered in order from the first sample. The tonal makers
 * instead add partials that fit whole cycles into the loop and freeze their envelopes at the loop
 * start, so the loop's end runs on into its beginning.
 */
#include "tools/modgen/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/modgen/synth.h"
#include "tools/modgen/tracker.h"

namespace modgen {
namespace {

// Loud enough to use the 8 bits well, with a little room for rounding.
constexpr double kPeak = 0.97;
// Tonal instruments are tuned by the cycle length they loop.
constexpr std::size_t kBassCycle = 128;  // played at C-2
constexpr std::size_t kPadCycle = 64;    // played at C-3
// Half of kPadCycle, so at the same tracker note the lead sounds an octave above a pad, just as a
// pad sounds an octave above the bass.
constexpr std::size_t kLeadCycle = 32;   // played at C-3

// The fundamental frequencies of an analogue drum machine's six cymbal oscillators.
constexpr std::array<double, 6> kCymbalTones = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};

double RateOf(std::string_view note) {
  return PlaybackRate(ParseNote(note));
}

// A loopLength of 0 means the sample plays once. Only then is the tail faded, over an eighth of
// the length but at most 400 samples: 1800 samples fade over 225, 4800 over 400. A looped sample
// must keep its end as rendered, or the fade would be heard on every pass.
Sample Finish(const std::string& name, std::vector<double> signal, std::size_t loopStart,
              std::size_t loopLength) {
  if (signal.size() % 2 != 0) throw std::logic_error("modgen: " + name + " has an odd length");
  Sample s;
  s.name = name;
  if (loopLength == 0) FadeTail(signal, std::min<std::size_t>(signal.size() / 8, 400));
  s.data = ToPcm8(signal, kPeak);
  s.loopStart = loopStart;
  s.loopLength = loopLength;
  if (loopLength == 0) {
    // Trackers idle on the first word of a sample that has finished.
    s.data[0] = 0;
    s.data[1] = 0;
  }
  return s;
}

// The factor 2.2 moves the tones from 205.3..800 Hz up to about 452..1760 Hz. Dividing by their
// number keeps the mix within the range of a single square, so it can be balanced against noise by
// shape.tone.
double Metal(double seconds) {
  double sum = 0;
  for (double f : kCymbalTones) sum += Square(f * 2.2, seconds);
  return sum / static_cast<double>(kCymbalTones.size());
}

// The falling sine of a kick drum, with its phase carried between calls.
class KickBody {
 public:
  explicit KickBody(double rate) : rate_(rate) {}
  // Call this once per sample, in order: each call moves the phase on by one sample at the current
  // pitch. A sine taken straight from seconds times the falling frequency would bend wrongly,
  // because the cycles already played would be counted again at the new pitch.
  double Next(double seconds) {
    const double frequency = 46 + 110 * Decay(seconds, 0.03);
    phase_ += 2 * kPi * frequency / rate_;
    return std::sin(phase_);
  }

 private:
  double rate_;
  double phase_ = 0;
};

// Voices are given in whole cycles per loop, so their harmonics close at the loop's end too.
// Random phases keep the harmonics from lining up in one sharp peak.
std::vector<Partial> SawPartials(const std::vector<int>& voiceCycles, std::size_t loopLength,
                                 int maxHarmonic, Noise& noise) {
  std::vector<Partial> partials;
  for (int cycles : voiceCycles) {
    // The limit is 3/8 of the rate. In a 4096-sample loop that is 1536 cycles, so a voice of 128
    // cycles gets 12 harmonics and one of 129 gets 11, even when 15 are asked for.
    for (int h = 1; h <= maxHarmonic; ++h) {
      // Keep every partial well under half the recording rate.
      if (static_cast<std::size_t>(h * cycles) * 8 > loopLength * 3) break;
      partials.push_back({h * cycles, kPi * noise.Next(), 1.0 / h, static_cast<double>(h - 1)});
    }
  }
  return partials;
}

}  // namespace

Sample MakeKick(const std::string& name, const DrumShape& shape) {
  const double rate = RateOf("C-3");
  Noise noise(shape.seed);
  Biquad clickTone = Biquad::LowPass(rate, 3000, 0.7);
  KickBody body(rate);
  std::vector<double> out(shape.length);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    const double thump = body.Next(t) * Decay(t, shape.decay) * Rise(t, 0.002);
    const double click = clickTone.Process(noise.Next()) * Decay(t, 0.004);
    // The gain of 1.6 drives the mix into tanh, which rounds the peaks smoothly and adds
    // overtones.
    out[n] = std::tanh(1.6 * (shape.tone * thump + (1 - shape.tone) * click));
  }
  return Finish(name, std::move(out), 0, 0);
}

// Here shape.decay times only the noise, while the two-tone body has its fixed 0.045. `low` is a
// high-pass: it clears the bottom of the noise so that the body keeps that range to itself.
Sample MakeSnare(const std::string& name, const DrumShape& shape) {
  const double rate = RateOf("C-3");
  Noise noise(shape.seed);
  Biquad low = Biquad::HighPass(rate, 900, 0.7);
  Biquad band = Biquad::BandPass(rate, 3200, 0.6);
  std::vector<double> out(shape.length);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    const double body =
        (0.6 * std::sin(2 * kPi * 185 * t) + 0.4 * std::sin(2 * kPi * 330 * t)) * Decay(t, 0.045);
    const double rattle = band.Process(low.Process(noise.Next())) * 2.5 * Decay(t, shape.decay);
    out[n] = (shape.tone * body + (1 - shape.tone) * rattle) * Rise(t, 0.001);
  }
  return Finish(name, std::move(out), 0, 0);
}

// B-3 lies eleven semitones above C-3, so the rate is almost twice as high and leaves room above
// the 7000 Hz filters. Two equal high-passes in series cut twice as steeply as one.
Sample MakeHat(const std::string& name, const DrumShape& shape) {
  const double rate = RateOf("B-3");
  Noise noise(shape.seed);
  Biquad first = Biquad::HighPass(rate, 7000, 0.7);
  Biquad second = Biquad::HighPass(rate, 7000, 0.7);
  std::vector<double> out(shape.length);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    const double source = shape.tone * Metal(t) + (1 - shape.tone) * noise.Next();
    out[n] = second.Process(first.Process(source)) * Decay(t, shape.decay) * Rise(t, 0.0005);
  }
  return Finish(name, std::move(out), 0, 0);
}

// The drums share one channel, which sounds one sample at a time, so a separate crash would cut
// off the kick. shape.decay times the cymbal; the thump has its own 0.2 and goes through tanh
// alone, which leaves the wash undistorted.
Sample MakeCrashKick(const std::string& name, const DrumShape& shape) {
  const double rate = RateOf("C-3");
  Noise noise(shape.seed);
  Biquad first = Biquad::HighPass(rate, 3500, 0.7);
  Biquad second = Biquad::HighPass(rate, 3500, 0.7);
  KickBody body(rate);
  std::vector<double> out(shape.length);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    const double thump = std::tanh(1.6 * body.Next(t) * Decay(t, 0.2)) * Rise(t, 0.002);
    const double wash = second.Process(first.Process(0.4 * Metal(t) + 0.6 * noise.Next()));
    const double cymbal = wash * Decay(t, shape.decay) * Rise(t, 0.004);
    out[n] = shape.tone * thump + (1 - shape.tone) * 2.0 * cymbal;
  }
  return Finish(name, std::move(out), 0, 0);
}

Sample MakeBass(const std::string& name, std::size_t length, double darkness) {
  const double rate = RateOf("C-2");
  const std::size_t loopStart = length - kBassCycle;
  const double tLoop = static_cast<double>(loopStart) / rate;
  // A darkness of 0.5 gives 0.6, the value the brightness falls towards.
  const double endBrightness = 0.75 - 0.3 * darkness;
  std::vector<Partial> partials;
  // 48 harmonics of a 128-sample cycle end at 3/8 of the rate, the limit SawPartials keeps as
  // well.
  for (int h = 1; h <= 48; ++h) {
    partials.push_back({h, 0.0, 1.0 / h, 0.5 * (h - 1)});
  }
  partials.push_back({1, 0.0, 0.6, 0.0});  // the round sub-tone under the saw
  std::vector<double> out(length);
  for (std::size_t n = 0; n < length; ++n) {
    // From the loop on nothing may change, or the loop would click.
    const double t = std::min(static_cast<double>(n) / rate, tLoop);
    const double brightness = endBrightness + (0.97 - endBrightness) * Decay(t, 0.09);
    const double level = Rise(t, 0.004) * (0.8 + 0.2 * Decay(t, 0.15));
    // The envelopes use the clamped time but the wave runs on with n, so only loudness and tone
    // stand still in the loop.
    out[n] = level * SumPartials(partials, kBassCycle, n, brightness);
  }
  return Finish(name, std::move(out), loopStart, kBassCycle);
}

Sample MakePad(const std::string& name, std::size_t length, std::size_t loopLength,
               const std::vector<int>& ratios, unsigned seed) {
  const double rate = RateOf("C-3");
  if (loopLength % kPadCycle != 0 || loopLength > length) {
    throw std::logic_error("modgen: pad loop must be whole root cycles within the sample");
  }
  // A 19200-sample loop holds 300 root cycles, and the ratios 10:12:15:20 then give voices of 300,
  // 360, 450 and 600 cycles. A voice with a fraction of a cycle would not close at the loop's end,
  // so it is refused.
  const int rootCycles = static_cast<int>(loopLength / kPadCycle);
  std::vector<int> voices;
  for (int ratio : ratios) {
    if ((rootCycles * ratio) % ratios.front() != 0) {
      throw std::logic_error("modgen: pad loop too short for a seamless chord");
    }
    // One cycle more or less per loop is the smallest detuning that still loops; a longer loop
    // makes the beating slower.
    const int cycles = rootCycles * ratio / ratios.front();
    // Three slightly detuned copies of each note beat slowly against each other.
    voices.insert(voices.end(), {cycles - 1, cycles, cycles + 1});
  }
  Noise noise(seed);
  std::vector<Partial> partials = SawPartials(voices, loopLength, 10, noise);
  const std::size_t loopStart = length - loopLength;
  const double tLoop = static_cast<double>(loopStart) / rate;
  std::vector<double> out(length);
  for (std::size_t n = 0; n < length; ++n) {
    const double t = std::min(static_cast<double>(n) / rate, tLoop);
    // The chord swells in, then slowly opens up until the loop.
    const double brightness = 0.3 + 0.25 * Rise(t, tLoop);
    // Pads in the kHeld style start past this swell, so changing its 0.4 also affects where they
    // have to start.
    out[n] = Rise(t, 0.4) * SumPartials(partials, loopLength, n, brightness);
  }
  return Finish(name, std::move(out), loopStart, loopLength);
}

// The two saws differ by one cycle per loop: 128 against 129 in a 4096-sample loop, about 13
// cents. A longer loop brings them closer together.
Sample MakeLead(const std::string& name, std::size_t length, std::size_t loopLength) {
  const double rate = RateOf("C-3");
  if (loopLength % kLeadCycle != 0 || loopLength > length) {
    throw std::logic_error("modgen: lead loop must be whole cycles within the sample");
  }
  const int cycles = static_cast<int>(loopLength / kLeadCycle);
  Noise noise(0x1ead);
  std::vector<Partial> partials = SawPartials({cycles, cycles + 1}, loopLength, 15, noise);
  const std::size_t loopStart = length - loopLength;
  const double tLoop = static_cast<double>(loopStart) / rate;
  std::vector<double> out(length);
  for (std::size_t n = 0; n < length; ++n) {
    const double t = std::min(static_cast<double>(n) / rate, tLoop);
    const double brightness = 0.8 + 0.17 * Decay(t, 0.08);
    const double level = Rise(t, 0.005) * (0.85 + 0.15 * Decay(t, 0.1));
    out[n] = level * SumPartials(partials, loopLength, n, brightness);
  }
  return Finish(name, std::move(out), loopStart, loopLength);
}

// Every partial has its own decay, so each is summed alone at full brightness. The envelopes stop
// at the loop start, so the length before the loop decides how soft and how pure the sustained
// tone is.
Sample MakeTinePiano(const std::string& name, std::size_t length, std::size_t loopLength) {
  const double rate = RateOf("C-3");
  if (loopLength % kLeadCycle != 0 || loopLength > length) {
    throw std::logic_error("modgen: piano loop must be whole cycles within the sample");
  }
  const int cycles = static_cast<int>(loopLength / kLeadCycle);
  struct Tine {
    int harmonic;
    double level;
    double decay;  // seconds
  };
  // The low partials ring on; the high ones are the strike of the hammer on the tine.
  constexpr std::array<Tine, 5> kTines = {
      {{1, 1.0, 0.9}, {2, 0.45, 0.35}, {3, 0.2, 0.15}, {7, 0.35, 0.03}, {14, 0.12, 0.012}}};
  const std::size_t loopStart = length - loopLength;
  const double tLoop = static_cast<double>(loopStart) / rate;
  std::vector<double> out(length);
  for (std::size_t n = 0; n < length; ++n) {
    const double t = std::min(static_cast<double>(n) / rate, tLoop);
    double sum = 0;
    for (const Tine& tine : kTines) {
      const std::vector<Partial> one = {{tine.harmonic * cycles, 0.0, 1.0, 0.0}};
      sum += tine.level * Decay(t, tine.decay) * SumPartials(one, loopLength, n, 1.0);
    }
    out[n] = Rise(t, 0.002) * sum;
  }
  return Finish(name, std::move(out), loopStart, loopLength);
}

}  // namespace modgen
