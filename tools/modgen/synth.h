#pragma once
// Small DSP building blocks for the instruments. Everything is deterministic: the same build
// writes the same bytes on every run.

#include <cstdint>
#include <vector>

namespace modgen {

inline constexpr double kPi = 3.14159265358979323846;

// Uniform white noise in [-1, 1) from a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double Next();

 private:
  std::uint32_t state_;
};

// A second-order filter after the well-known audio-cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double rate, double cutoff, double q);
  static Biquad HighPass(double rate, double cutoff, double q);
  static Biquad BandPass(double rate, double centre, double q);
  double Process(double x);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A square wave of the given frequency, for the metallic part of cymbals.
double Square(double frequency, double seconds);

// Exponential decay with time constant tau, starting at 1.
double Decay(double seconds, double tau);

// 0 at the start, 1 after `length` seconds, smooth in between.
double Rise(double seconds, double length);

// A sum of sines whose cycle counts over `loopLength` samples are whole numbers, so that any
// stretch of `loopLength` samples in which the levels stay put loops without a seam.
struct Partial {
  int cycles;     // whole cycles per loop
  double phase;   // radians
  double level;   // at full brightness
  double weight;  // how strongly brightness dims it: level * brightness^weight
};
double SumPartials(const std::vector<Partial>& partials, std::size_t loopLength, std::size_t n,
                   double brightness);

// Scales to a peak of `peak` and rounds to signed 8-bit.
std::vector<std::int8_t> ToPcm8(const std::vector<double>& signal, double peak);

// Fades the last `count` values to zero, so that a sample played once ends without a click.
void FadeTail(std::vector<double>& signal, std::size_t count);

}  // namespace modgen
