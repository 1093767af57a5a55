/*
 * Chooses and builds the sinks of a run from the options. MakeSinks goes through the table, skips
 * rows whose option is empty, and asks RowFor which row of that option the file name picks; only
 * that row makes a sink. Several rows may share an option, so the choice is by option and
 * extension together. Errors get the row's label in front on their way out.
 */
#include "app/output/output_table.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "app/output/frame_digests.h"
#include "app/output/media_check.h"
#include "app/output/music_file.h"
#include "app/output/png_stills.h"
#include "app/output/video_recorder.h"
#include "platform/os/output_file.h"

namespace app {
namespace {

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Through unsigned char, since tolower is undefined for a negative char other than EOF.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The place's row among those of its option, or nullptr.
const TOutputRow* RowFor(std::string TOptions::*place, const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const TOutputRow& row : OutputTable()) {
    // The first match wins, so a row without an extension takes every name its option is given.
    if (row.place == place && (!row.extension || ext == row.extension)) return &row;
  }
  return nullptr;
}

// "name it .mp4, .m4v or .mov"
std::string Endings(std::string TOptions::*place) {
  std::vector<std::string> endings;
  for (const TOutputRow& row : OutputTable()) {
    if (row.place == place && row.extension) endings.push_back(row.extension);
  }
  std::string text;
  for (std::size_t i = 0; i < endings.size(); ++i) {
    // The last ending is joined by "or", the ones before it by commas: for --record this gives
    // ".mp4, .m4v, .mov, .wav or .flac".
    text += (i == 0 ? "" : i + 1 == endings.size() ? " or " : ", ") + endings[i];
  }
  return text;
}

}  // namespace

const std::vector<TOutputRow>& OutputTable() {
  // The values follow the order of TOutputRow's fields. The table is built once and never changes,
  // so pointers to its rows stay valid and can be compared, as MakeSinks does.
  static const std::vector<TOutputRow> table = {
      {&TOptions::recordPath, "--record", ".mp4", "record",
       "the show and its music as H.264 and AAC in ISO media", "mp4", true, MakeVideoRecorder,
       IsoMediaProblem},
      {&TOptions::recordPath, "--record", ".m4v", "record",
       "the show and its music as H.264 and AAC in ISO media", "mp4", true, MakeVideoRecorder,
       IsoMediaProblem},
      {&TOptions::recordPath, "--record", ".mov", "record",
       "the show and its music as H.264 and AAC in a QuickTime movie", "mov", true,
       MakeVideoRecorder, IsoMediaProblem},
      {&TOptions::recordPath, "--record", ".wav", "record",
       "the music alone as 16-bit PCM in a WAV file", "wav", false, MakeMusicFile, nullptr},
      {&TOptions::recordPath, "--record", ".flac", "record", "the music alone as 16-bit FLAC",
       "flac", false, MakeMusicFile, nullptr},
      {&TOptions::captureDir, "--capture", nullptr, "capture",
       "the frame shown at each tick of --at as DIR/tickNNN.png", "png", true, MakePngStills,
       nullptr},
      {&TOptions::digestsPath, "--frame-digests", nullptr, "frame digests",
       "a line per frame: its index, its tick and a digest of its pixels", "text", true,
       MakeFrameDigests, nullptr},
  };
  return table;
}

const TOutputRow* RecordRow(const std::string& path) {
  return RowFor(&TOptions::recordPath, path);
}

std::vector<std::unique_ptr<TFrameSink>> MakeSinks(const TOptions& options) {
  std::vector<std::unique_ptr<TFrameSink>> sinks;
  for (const TOutputRow& row : OutputTable()) {
    const std::string& path = options.*row.place;
    if (path.empty()) continue;
    const TOutputRow* chosen = RowFor(row.place, path);
    if (!chosen) {
      const std::string label = row.label;
      try {
        // What is wrong with the place itself (a folder, say) is the first thing to mend.
        platform::os::TOutputFile probe(path, options.overwrite);
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(label + ": " + e.what());
      }
      throw std::runtime_error(label + ": cannot " + label + " " + path + ": name it " +
                               Endings(row.place));
    }
    // One sink for each option: for "show.MOV" the .mp4 and .m4v rows are passed over, the .mov
    // row matches itself and makes the sink, and the .wav and .flac rows are passed over too.
    if (chosen != &row) continue;
    try {
      // If a later row throws, the sinks made so far are destroyed with the vector.
      sinks.push_back(row.make(row, options));
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(row.label) + ": " + e.what());
    }
  }
  return sinks;
}

}  // namespace app
