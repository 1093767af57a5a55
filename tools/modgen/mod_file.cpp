/*
 * Checks a Module against the limits of the format and turns it into bytes. Serialize appends
 * title, sample headers, order table, signature, patterns and sample data to one vector, so the
 * sequence of its calls is the file layout. A failed check throws, and no partial module is
 * returned.
 */
#include "tools/modgen/mod_file.h"

#include <algorithm>
#include <stdexcept>

namespace modgen {
namespace {

constexpr std::size_t kOrderTableSize = 128;
// The title, 31 headers of 30 bytes, song length, restart byte and order table come to 20 + 930 +
// 1 + 1 + 128 = 1080.
constexpr std::size_t kSignatureOffset = 1080;

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::logic_error("modgen: " + what);
}

// Pads with zeros to the fixed width; a text that fills the field exactly has no closing zero.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  Require(text.size() <= width, "\"" + text + "\" is longer than " + std::to_string(width));
  for (std::size_t i = 0; i < width; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  Require(value <= 0xFFFF, "word value " + std::to_string(value) + " too large");
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Lengths and loop points are stored as big-endian counts of two-byte words, hence the even sizes:
// 39208 bytes become 19604, written 4C 94. PutWord's limit therefore allows 131070 bytes a sample.
void PutSampleHeader(std::vector<std::uint8_t>& out, const Sample& s) {
  Require(s.data.size() % 2 == 0, "sample \"" + s.name + "\" has an odd length");
  Require(s.loopStart % 2 == 0 && s.loopLength % 2 == 0,
          "sample \"" + s.name + "\" loop is not word aligned");
  Require(s.loopStart + s.loopLength <= s.data.size(),
          "sample \"" + s.name + "\" loop runs past its end");
  Require(s.volume >= 0 && s.volume <= 64, "sample \"" + s.name + "\" volume out of range");
  PutText(out, s.name, 22);
  PutWord(out, s.data.size() / 2);
  out.push_back(0);  // finetune: every instrument is tuned by its own cycle length
  out.push_back(static_cast<std::uint8_t>(s.volume));
  const bool loops = s.loopLength > 0;
  PutWord(out, loops ? s.loopStart / 2 : 0);
  PutWord(out, loops ? s.loopLength / 2 : 1);  // one word means "no loop"
}

// The sample number is split around the period: sample 17, period 214, effect C with parameter 20
// hex gives the bytes 10 D6 1C 20.
void PutCell(std::vector<std::uint8_t>& out, const Cell& c) {
  Require(c.sample <= kMaxSamples, "sample number out of range");
  Require(c.period <= 0xFFF, "period out of range");
  Require(c.effect <= 0xF, "effect out of range");
  out.push_back(static_cast<std::uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
  out.push_back(static_cast<std::uint8_t>(c.period & 0xFF));
  out.push_back(static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | c.effect));
  out.push_back(c.param);
}

}  // namespace

std::vector<std::uint8_t> Serialize(const Module& module) {
  Require(module.samples.size() <= kMaxSamples, "too many samples");
  Require(module.signature.size() == 4, "the signature must have four characters");
  Require(!module.songOrder.empty() && module.songOrder.size() <= kOrderTableSize,
          "song length out of range");
  Require(module.songOrder.size() + module.unplayedOrder.size() <= kOrderTableSize,
          "order table overflow");

  std::vector<int> orderTable = module.songOrder;
  orderTable.insert(orderTable.end(), module.unplayedOrder.begin(), module.unplayedOrder.end());
  // Players count the patterns stored from the highest number in the whole order table.
  const int highest = *std::max_element(orderTable.begin(), orderTable.end());
  Require(highest + 1 == static_cast<int>(module.patterns.size()),
          "the order table must reach every pattern and no more");
  // The filler 0 names pattern 0, which exists by now, so it cannot change the pattern count that
  // players derive.
  orderTable.resize(kOrderTableSize, 0);

  std::vector<std::uint8_t> out;
  PutText(out, module.title, 20);
  for (int i = 0; i < kMaxSamples; ++i) {
    PutSampleHeader(out,
                    i < static_cast<int>(module.samples.size()) ? module.samples[i] : Sample{});
  }
  // Only the played positions are counted, which leaves the unplayed ones in the table but beyond
  // the song's end.
  out.push_back(static_cast<std::uint8_t>(module.songOrder.size()));
  out.push_back(static_cast<std::uint8_t>(module.restartByte));
  for (int pattern : orderTable) out.push_back(static_cast<std::uint8_t>(pattern));
  Require(out.size() == kSignatureOffset, "header layout is off");
  PutText(out, module.signature, 4);
  for (const Pattern& pattern : module.patterns) {
    for (const auto& row : pattern.rows) {
      for (const Cell& cell : row) PutCell(out, cell);
    }
  }
  // The data has no directory of its own: players find each sample by adding up the header
  // lengths, so both loops must keep the same order.
  for (const Sample& s : module.samples) {
    for (std::int8_t v : s.data) out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

}  // namespace modgen
