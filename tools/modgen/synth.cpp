/*
 * Supplies the raw signals, filters, envelopes and final 8-bit conversion from which instruments
 * are made. Signals stay in floating point until ToPcm8 scales them, so only the balance within a
 * signal matters before that. Noise and Biquad carry state from one sample to the next and must be
 * called once per sample, in order; the other functions depend on their arguments alone.
 */
#include "tools/modgen/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modgen {

double Noise::Next() {
  // xorshift32: tiny, fast and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // A nonzero state never becomes zero under these shifts, so the result stays just above -1 and
  // just below 1.
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// Dividing by a0 once here lets Process leave it out for every sample.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::LowPass(double rate, double cutoff, double q) {
  const double w = 2 * kPi * cutoff / rate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double rate, double cutoff, double q) {
  const double w = 2 * kPi * cutoff / rate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double rate, double centre, double q) {
  const double w = 2 * kPi * centre / rate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value must move first, or x1_ would be overwritten before x2_ has taken it.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

double Square(double frequency, double seconds) {
  return std::fmod(frequency * seconds, 1.0) < 0.5 ? 1.0 : -1.0;
}

double Decay(double seconds, double tau) {
  return std::exp(-seconds / tau);
}

double Rise(double seconds, double length) {
  // This test also keeps a length of zero away from the division.
  if (seconds >= length) return 1.0;
  const double x = seconds / length;
  return x * x * (3 - 2 * x);
}

double SumPartials(const std::vector<Partial>& partials, std::size_t loopLength, std::size_t n,
                   double brightness) {
  double sum = 0;
  for (const Partial& p : partials) {
    // Reduce the phase in whole numbers first, so long samples keep full precision.
    const auto step = (static_cast<std::size_t>(p.cycles) * n) % loopLength;
    const double angle = 2 * kPi * static_cast<double>(step) / static_cast<double>(loopLength);
    sum += p.level * std::pow(brightness, p.weight) * std::sin(angle + p.phase);
  }
  return sum;
}

std::vector<std::int8_t> ToPcm8(const std::vector<double>& signal, double peak) {
  double highest = 0;
  for (double v : signal) highest = std::max(highest, std::abs(v));
  // An empty signal ends here too; without the check the scale would divide by zero.
  if (highest == 0) throw std::logic_error("modgen: an instrument rendered silence");
  const double scale = peak * 127.0 / highest;
  std::vector<std::int8_t> pcm;
  pcm.reserve(signal.size());
  for (double v : signal) {
    // With a peak of 0.95 the loudest value becomes 120.65 and rounds to 121. Clamping comes
    // before the cast, which is undefined for values outside the 8-bit range.
    const double level = std::clamp(std::nearbyint(v * scale), -128.0, 127.0);
    pcm.push_back(static_cast<std::int8_t>(level));
  }
  return pcm;
}

void FadeTail(std::vector<double>& signal, std::size_t count) {
  count = std::min(count, signal.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Works back from the end: a count of 4 multiplies the last four values by 0.75, 0.5, 0.25 and
    // 0.
    signal[signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(count);
  }
}

}  // namespace modgen
