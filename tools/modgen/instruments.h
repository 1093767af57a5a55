#pragma once
// The synthesised instruments. Each is recorded at the rate of the note it is meant to be
// played at (see tracker.h), so that a drum sounds as designed and a tonal instrument is in
// tune with the others: every tonal sample plays the note C at tracker note C-2 or C-3.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/modgen/mod_file.h"

namespace modgen {

struct DrumShape {
  std::size_t length;  // samples
  double decay;        // seconds: how long the body rings
  double tone;         // how much pitched body against noise, 0..1
  unsigned seed;
};

// A sine kick falling from about 150 Hz, with a short click. Played at C-3.
Sample MakeKick(const std::string& name, const DrumShape& shape);
// A pitched body under band-passed noise. Played at C-3.
Sample MakeSnare(const std::string& name, const DrumShape& shape);
// Metallic squares and high-passed noise. Played at B-3.
Sample MakeHat(const std::string& name, const DrumShape& shape);
// A kick with a long cymbal wash on top, for the first beat of a section. Played at C-3.
Sample MakeCrashKick(const std::string& name, const DrumShape& shape);

// A sawtooth bass whose filter closes after the pluck, then loops one cycle. C at C-2 is
// the C two octaves below middle C. `darkness` 0..1 sets how closed the filter ends.
Sample MakeBass(const std::string& name, std::size_t length, double darkness);

// A chord of detuned soft saws that swells in and then loops without a seam. `ratios` are the
// chord's notes as whole-number frequency ratios, root first (10:12:15:20 is a minor triad
// with the octave); C at C-3 is middle C.
Sample MakePad(const std::string& name, std::size_t length, std::size_t loopLength,
               const std::vector<int>& ratios, unsigned seed);

// Two detuned saws with a bright attack; C at C-3 is the C above middle C.
Sample MakeLead(const std::string& name, std::size_t length, std::size_t loopLength);

// An electric-piano tone: a struck tine that fades to a soft sustained loop. C at C-3 is the
// C above middle C.
Sample MakeTinePiano(const std::string& name, std::size_t length, std::size_t loopLength);

}  // namespace modgen
