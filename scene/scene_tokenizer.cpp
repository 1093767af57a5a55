/*
 * Cuts a scene description into tokens, one per call of Next(). Next() skips blanks and #
 * comments, then picks a reader by the first character. The readers share pos_, which each leaves
 * just past what it consumed, and line_, which only the skipping raises. A bad token comes back as
 * kError with the message in its text; pos_ has moved on by then, so the caller can keep calling.
 */
#include "scene/scene_tokenizer.h"

#include <cctype>
#include <charconv>

namespace scene {
namespace {

// The cast matters: isalpha is undefined for negative values, and bytes above 127 are negative
// where char is signed.
bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Captions are a line or two; a quoted string longer than this is damaged text, not one.
constexpr std::size_t kLongestString = 65535;

}  // namespace

// "Timer1" passes; "1Timer", "Material.Texture" and the empty text fail. The empty test must come
// first because text[0] is read next.
bool IsPlainName(std::string_view text) {
  if (text.empty() || !IsNameStart(text[0])) return false;
  for (char c : text) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

// A comment is skipped up to its newline but not over it, so the newline branch still counts the
// line.
void TTokenizer::SkipSpaceAndComments() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++pos_;
    } else if (c == '#') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

// Line and begin are taken after the skipping, so they point at the token itself. At the end of
// the text pos_ stays put, which makes later calls return kEnd again.
TToken TTokenizer::Next() {
  SkipSpaceAndComments();
  TToken token;
  token.line = line_;
  token.begin = pos_;
  if (pos_ >= text_.size()) {
    token.kind = TToken::kEnd;
    token.end = pos_;
    return token;
  }
  const char c = text_[pos_];
  // A sign starts a number only if a digit follows at once: "-5" is one token, while the '-' of
  // "-x" ends up as an unexpected character. ".5" fails the same way at its point.
  if (IsDigit(c) ||
      ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
    return ReadNumber();
  }
  if (c == '\'') return ReadString();
  if (IsNameStart(c)) return ReadIdentifier();
  // Stepping over the character before judging it keeps a bad one from being met again on the next
  // call.
  ++pos_;
  token.end = pos_;
  token.text = std::string(1, c);
  if (std::string_view("=:(){},").find(c) != std::string_view::npos) {
    token.kind = TToken::kSymbol;
  } else {
    token.kind = TToken::kError;
    token.text = "unexpected character '" + std::string(1, c) + "'";
  }
  return token;
}

// Finds the extent of the number with p first and converts it afterwards. "-12.5e3" passes through
// sign, digits, fraction and exponent and becomes the kFloat -12500; "1e3" is a kFloat too, since
// an exponent alone sets isFloat.
TToken TTokenizer::ReadNumber() {
  TToken token;
  token.line = line_;
  token.begin = pos_;
  std::size_t p = pos_;
  if (text_[p] == '-' || text_[p] == '+') ++p;
  while (p < text_.size() && IsDigit(text_[p])) ++p;
  bool isFloat = false;
  if (p < text_.size() && text_[p] == '.') {
    isFloat = true;
    ++p;
    const std::size_t fraction = p;
    while (p < text_.size() && IsDigit(text_[p])) ++p;
    if (p == fraction) {
      pos_ = p;
      token.kind = TToken::kError;
      token.text = "a number needs digits after its decimal point";
      token.end = p;
      return token;
    }
  }
  if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
    isFloat = true;
    ++p;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) ++p;
    const std::size_t exponent = p;
    while (p < text_.size() && IsDigit(text_[p])) ++p;
    if (p == exponent) {
      pos_ = p;
      token.kind = TToken::kError;
      token.text = "a number needs digits in its exponent";
      token.end = p;
      return token;
    }
  }
  // A name glued to a number ("12abc") is a typo, not two tokens.
  if (p < text_.size() && (IsNameChar(text_[p]) || text_[p] == '.')) {
    while (p < text_.size() && (IsNameChar(text_[p]) || text_[p] == '.')) ++p;
    // "1.2.3" lands here as well: the scan stops at the second point, and the loop above takes the
    // rest, so the message shows the whole word.
    token.kind = TToken::kError;
    token.text = "malformed number " + std::string(text_.substr(pos_, p - pos_));
    pos_ = p;
    token.end = p;
    return token;
  }
  // from_chars takes no leading '+'.
  const char* first = text_.data() + pos_ + (text_[pos_] == '+' ? 1 : 0);
  const char* last = text_.data() + p;
  token.text = std::string(text_.substr(pos_, p - pos_));
  token.end = p;
  pos_ = p;
  if (isFloat) {
    token.kind = TToken::kFloat;
    const auto result = std::from_chars(first, last, token.number);
    if (result.ec != std::errc()) {
      token.kind = TToken::kError;
      token.text = "number " + token.text + " is out of range";
    }
  } else {
    token.kind = TToken::kInteger;
    const auto result = std::from_chars(first, last, token.integer);
    // 9223372036854775808 is one more than a long long holds and becomes an error rather than a
    // wrapped value.
    if (result.ec != std::errc()) {
      token.kind = TToken::kError;
      token.text = "number " + token.text + " is out of range";
    }
  }
  return token;
}

// 'it''s' gives it's, '' gives an empty string, and '''' gives a single quote.
TToken TTokenizer::ReadString() {
  TToken token;
  token.line = line_;
  token.begin = pos_;
  ++pos_;  // opening quote
  while (true) {
    // The newline is left unread so that the next skip counts it.
    if (pos_ >= text_.size() || text_[pos_] == '\n') {
      token.kind = TToken::kError;
      token.text = "a quoted string is not closed on its line";
      token.end = pos_;
      return token;
    }
    const char c = text_[pos_++];
    if (c == '\'') {
      // A doubled quote stands for one quote inside the string.
      if (pos_ < text_.size() && text_[pos_] == '\'') {
        token.text += '\'';
        ++pos_;
        continue;
      }
      break;
    }
    token.text += c;
    // The rest of the line is dropped, closing quote included, so the remains of the string are
    // not read as tokens.
    if (token.text.size() > kLongestString) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      token.kind = TToken::kError;
      token.text = "a quoted string is longer than " + std::to_string(kLongestString) + " characters";
      token.end = pos_;
      return token;
    }
  }
  token.kind = TToken::kString;
  token.end = pos_;
  return token;
}

// A dot joins two names only when a name can start after it. In "Font.1" the token ends at "Font",
// and the dot is then reported as unexpected.
TToken TTokenizer::ReadIdentifier() {
  TToken token;
  token.line = line_;
  token.begin = pos_;
  std::size_t p = pos_;
  while (true) {
    while (p < text_.size() && IsNameChar(text_[p])) ++p;
    // Dotted paths ("Material.Texture.ImageGamma") are one token.
    if (p + 1 < text_.size() && text_[p] == '.' && IsNameStart(text_[p + 1])) {
      ++p;
      continue;
    }
    break;
  }
  token.kind = TToken::kIdentifier;
  token.text = std::string(text_.substr(pos_, p - pos_));
  token.end = p;
  pos_ = p;
  return token;
}

}  // namespace scene
