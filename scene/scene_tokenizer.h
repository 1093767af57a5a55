#pragma once
// Splits a scene description into names, numbers, quoted strings and punctuation, keeping
// each token's line and place so that errors can point at it.

#include <cstddef>
#include <string>
#include <string_view>

namespace scene {

struct TToken {
  enum Kind { kIdentifier, kInteger, kFloat, kString, kSymbol, kEnd, kError };
  Kind kind = kEnd;
  // Identifier (may be dotted), string contents, the symbol, or what is wrong (kError).
  std::string text;
  long long integer = 0;
  double number = 0.0;
  int line = 1;
  std::size_t begin = 0;
  std::size_t end = 0;

  bool Is(Kind k, std::string_view t) const { return kind == k && text == t; }
  bool IsSymbol(char c) const { return kind == kSymbol && text.size() == 1 && text[0] == c; }
  bool IsWord(std::string_view word) const { return Is(kIdentifier, word); }
};

class TTokenizer {
 public:
  explicit TTokenizer(std::string_view text) : text_(text) {}

  // The next token; kEnd at the end of the text and from then on. A malformed token comes
  // back as kError, so the reader can name the setting it was in.
  TToken Next();

 private:
  void SkipSpaceAndComments();
  TToken ReadNumber();
  TToken ReadString();
  TToken ReadIdentifier();

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Whether `text` can be written as a name without quotes: a letter or '_', then letters,
// digits or '_' (no dots).
bool IsPlainName(std::string_view text);

}  // namespace scene
