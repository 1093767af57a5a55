#pragma once
// The outputs a headless run can write, one row per format: the option and file name that ask
// for it, what it writes, the sink that makes it and what checks the finished file. A new
// output is its sink's file and a row of the table.

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/output/frame_sink.h"

namespace app {

struct TOutputRow;
using TMakeSink = std::unique_ptr<TFrameSink> (*)(const TOutputRow& row, const TOptions& options);
// Why a finished file is not whole ("" when it is), read through its descriptor: an encoder
// may report success after the disk filled while it wrote the file's end.
using TFileCheck = std::string (*)(int fd);

struct TOutputRow {
  std::string TOptions::*place;  // the file or folder the option names; empty: not asked
  const char* option;            // as the command line spells it
  // The place's ending, in lower case, that picks this row among the option's (matched in
  // any case); nullptr where the option has this row alone and any name goes.
  const char* extension;
  const char* label;   // the word its messages start with
  const char* writes;  // for people
  const char* format;  // the container or file format its sink is told to write
  bool pictures;       // whether its frames must be drawn
  TMakeSink make;
  TFileCheck check;  // nullptr: the sink's own writing tells whether the file is whole
};

// In the order the sinks speak for a run: the first one asked for heads its progress and
// says how it ended, so recordings come before the stills and the digests beside them.
const std::vector<TOutputRow>& OutputTable();

// The row --record FILE picks by FILE's extension; nullptr when none does.
const TOutputRow* RecordRow(const std::string& path);

// The sinks the options ask for, in the table's order, each having checked its place.
// Throws std::runtime_error starting with the row's label and saying what and why (a name
// no row takes, say).
std::vector<std::unique_ptr<TFrameSink>> MakeSinks(const TOptions& options);

}  // namespace app
