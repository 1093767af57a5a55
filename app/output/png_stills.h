#pragma once
// Single frames as PNG files in a folder: the first frame shown at each chosen tick as
// DIR/tickNNN.png, whole or not at all.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/output/output_table.h"

namespace app {

class TPngStills final : public TFrameSink {
 public:
  // Makes the folder if needed and checks that each tick's file can be written (an existing
  // one only with `overwrite`); throws std::runtime_error naming the first that cannot be.
  TPngStills(std::string label, std::string folder, const std::set<int>& ticks, bool overwrite);

  TSinkNeeds Needs() const override { return {true, false}; }
  // A few stills of a short run come at once; a long one reports how far it is.
  bool ShowsProgress(double ticks) const override;
  void Open(TRunLog& log) override { log_ = &log; }
  bool Add(const TFrame& frame) override;
  // A still at the range's end tick is of the next range's first frame.
  void AddFollowing(const TFrame& frame) override { Take(frame); }
  // Every still is whole once saved, so an interrupted run keeps them.
  std::string Finish() override { return ""; }
  std::string Abandon(const TInterruption& interruption) override;

 private:
  // Saves the frame if its tick is asked for and not saved yet, and says where; throws naming
  // the file and why (a full disk, say), leaving no file behind.
  void Take(const TFrame& frame);
  std::string PathOf(int tick) const;

  std::string folder_;
  std::set<int> ticks_;
  std::set<int> saved_;
  bool overwrite_;
  TRunLog* log_ = nullptr;
  std::vector<std::uint8_t> bottomUp_;
};

std::unique_ptr<TFrameSink> MakePngStills(const TOutputRow& row, const TOptions& options);

}  // namespace app
