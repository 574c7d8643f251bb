/*
 * Turns the body of a .x file into tokens, one per call, from either encoding. Both peek and next
 * go through lex, which picks the text or the binary lexer by a flag fixed at construction. The
 * two lexers share the read position pos_, which moves forward only, and a one-token buffer that
 * peek fills and next empties. Number lists in the binary form are unpacked across calls, so a
 * caller sees single numbers in both encodings. Malformed input ends in a thrown XError carrying
 * the line or byte offset.
 */
#include "platform/model/xfile/x_tokens.h"

#include <cmath>
#include <cstring>

#include "platform/core/decimal.h"

namespace mirage::xfile {

namespace {

// Binary token codes.
enum : uint16_t {
  kName = 1,
  kString = 2,
  kInteger = 3,
  kGuid = 5,
  kIntegerList = 6,
  kFloatList = 7,
  kOpenBrace = 10,
  kCloseBrace = 11,
  kComma = 19,
  kSemicolon = 20,
  kTemplate = 31,
};

// What each byte is to the text lexer: a blank, a character that ends a word by itself
// (braces, separators, quotes, GUID brackets), or part of a word. One table look-up per byte.
enum : uint8_t { kWordChar = 0, kBlank = 1, kStop = 2 };

// Bytes not listed stay 0, which is kWordChar, so '#', '/' and everything from 128 up count as
// parts of words. The casts keep the index from going negative where char is signed.
struct CharClasses {
  uint8_t of[256] = {};
  constexpr CharClasses() {
    for (const char c : {' ', '\t', '\r', '\n', '\0'}) of[static_cast<uint8_t>(c)] = kBlank;
    for (const char c : {'{', '}', ',', ';', '"', '<', '>'}) of[static_cast<uint8_t>(c)] = kStop;
  }
};
constexpr CharClasses kClasses;

bool isSpace(uint8_t c) {
  return kClasses.of[c] == kBlank;
}

// Reads a number word; "-1.#IND00" and "1.#QNAN0" (NaN as some exporters write it) and
// other non-finite values become 0 so that no NaN reaches the geometry.
bool parseNumber(const char* b, const char* e, double* out) {
  if (b < e && *b == '+') ++b;
  if (b == e) return false;
  const char first = *b == '-' ? (b + 1 < e ? b[1] : 0) : *b;
  // Demanding a digit or a point first keeps names away from the decimal parser, whatever words it
  // might accept.
  if (!((first >= '0' && first <= '9') || first == '.')) return false;
  double v = 0;
  const DecimalResult r = parseDecimal(b, e, &v);
  if (r.end == b) return false;
  if (r.end != e) {
    // Leftover characters are accepted only with a '#' among them: "1.#QNAN0" becomes 0, while
    // "3abc" is refused and ends up as a name.
    if (std::memchr(r.end, '#', e - r.end) == nullptr) return false;
    v = 0;
  }
  if (!std::isfinite(v)) v = 0;
  *out = v;
  return true;
}

}  // namespace

Lexer::Lexer(const uint8_t* data, size_t size, bool binary, bool doubles, size_t baseOffset)
    : data_(data), size_(size), binary_(binary), doubles_(doubles), base_(baseOffset) {}

// The reference is to the single buffer, so a peek after the following next() overwrites what it
// shows; copy the token to keep it longer.
const Token& Lexer::peek() {
  if (!havePeek_) {
    lex(peeked_);
    havePeek_ = true;
  }
  return peeked_;
}

Token Lexer::next() {
  if (havePeek_) {
    havePeek_ = false;
    return peeked_;
  }
  Token t;
  lex(t);
  return t;
}

// A binary number takes at least 4 bytes; a text number at least one digit and one byte to part it
// from the next. The final +1 covers a last text number with nothing after it: "1,2,3" has 5
// bytes, and 5 / 2 + 1 = 3. A peeked number is added because pos_ is already past it.
size_t Lexer::maxNumbersLeft() const {
  const size_t left = size_ - pos_;
  const size_t pending = havePeek_ && peeked_.kind == TokenKind::Number ? 1 : 0;
  if (binary_) return left / 4 + pending + 1;
  return left / 2 + pending + 1;
}

std::string Lexer::where(size_t pos) const {
  return (binary_ ? "offset " : "line ") + std::to_string(pos);
}

void Lexer::fail(size_t pos, const std::string& reason) const {
  throw XError{where(pos) + ": " + reason};
}

void Lexer::fail(const std::string& reason) {
  fail(peek().where, reason);
}

void Lexer::lex(Token& t) {
  // peeked_ is reused, so values left by the token before must be cleared; kind and where are set
  // on the paths below.
  t.text = {};
  t.number = 0;
  if (binary_)
    lexBinary(t);
  else
    lexText(t);
}

void Lexer::lexText(Token& t) {
  for (;;) {
    while (pos_ < size_ && isSpace(data_[pos_])) {
      if (data_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= size_) {
      // The end is reported on the file's last line, not the empty one after its last '\n'.
      t.kind = TokenKind::End;
      t.where = line_ > 1 && size_ > 0 && data_[size_ - 1] == '\n' ? line_ - 1 : line_;
      return;
    }
    const uint8_t c = data_[pos_];
    // '#' opens a comment only where a token would start. Inside a word it is an ordinary
    // character, which keeps "1.#IND00" in one piece.
    const bool comment = c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/');
    if (!comment) break;
    while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
  }
  t.where = line_;
  const uint8_t c = data_[pos_];
  switch (c) {
    case '{':
      ++pos_;
      t.kind = TokenKind::Open;
      return;
    case '}':
      ++pos_;
      t.kind = TokenKind::Close;
      return;
    case ',':
    case ';':
      ++pos_;
      t.kind = TokenKind::Separator;
      return;
    case '"': {
      // The text starts after the opening quote and has no escapes: the next quote ends it. Line
      // breaks inside are counted, but t.where stays at the opening line.
      const size_t start = ++pos_;
      while (pos_ < size_ && data_[pos_] != '"') {
        if (data_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ >= size_) fail(t.where, "unterminated string");
      t.kind = TokenKind::String;
      t.text = std::string_view(reinterpret_cast<const char*>(data_ + start), pos_ - start);
      ++pos_;
      return;
    }
    case '<': {
      while (pos_ < size_ && data_[pos_] != '>' && data_[pos_] != '\n') ++pos_;
      if (pos_ >= size_ || data_[pos_] != '>') fail(t.where, "unterminated GUID");
      ++pos_;
      t.kind = TokenKind::Guid;
      return;
    }
    case '>':
      ++pos_;
      t.kind = TokenKind::Other;
      return;
    default:
      break;
  }
  // A number is read where it stands; it is the whole word when a blank, a separator, a
  // comment or the end follows it (none of those can be part of a number).
  const size_t start = pos_;
  const char* b = reinterpret_cast<const char*>(data_ + start);
  const char* end = reinterpret_cast<const char*>(data_ + size_);
  const char* digits = b + (c == '+' ? 1 : 0);
  // Looks past one minus sign, so "-5" and "-.5" qualify and "-x" goes on to the word path.
  const char lead = digits >= end ? 0 : (*digits == '-' && digits + 1 < end ? digits[1] : *digits);
  if ((lead >= '0' && lead <= '9') || lead == '.') {
    double v = 0;
    const DecimalResult r = parseDecimal(digits, end, &v);
    const size_t after = static_cast<size_t>(r.end - reinterpret_cast<const char*>(data_));
    const bool wordEnds = after >= size_ || kClasses.of[data_[after]] != kWordChar ||
                          (data_[after] == '/' && after + 1 < size_ && data_[after + 1] == '/');
    if (r.end != digits && wordEnds) {
      pos_ = after;
      t.number = std::isfinite(v) ? v : 0;
      t.kind = TokenKind::Number;
      return;
    }
  }
  // The first byte is neither blank, stop nor the start of a comment, so this takes at least one
  // byte and the lexer always advances.
  while (pos_ < size_ && kClasses.of[data_[pos_]] == kWordChar) {
    if (data_[pos_] == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/') break;
    ++pos_;
  }
  const char* e = reinterpret_cast<const char*>(data_ + pos_);
  if (parseNumber(b, e, &t.number)) {
    t.kind = TokenKind::Number;
    return;
  }
  t.text = std::string_view(b, static_cast<size_t>(e - b));
  t.kind = t.text == "template" ? TokenKind::Template : TokenKind::Name;
}

uint16_t Lexer::readU16() {
  // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + 2 could in principle.
  if (size_ - pos_ < 2) fail(base_ + pos_, "unexpected end of file");
  const uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

uint32_t Lexer::readU32() {
  if (size_ - pos_ < 4) fail(base_ + pos_, "unexpected end of file");
  uint32_t v;
  std::memcpy(&v, data_ + pos_, 4);  // little-endian host
  pos_ += 4;
  return v;
}

void Lexer::lexBinary(Token& t) {
  if (listLeft_ > 0) {
    t.where = base_ + pos_;
    t.kind = TokenKind::Number;
    --listLeft_;
    if (listFloats_ && doubles_) {
      if (size_ - pos_ < 8) fail(t.where, "unexpected end of file in a float list");
      double d;
      std::memcpy(&d, data_ + pos_, 8);
      pos_ += 8;
      t.number = std::isfinite(d) ? d : 0;
    } else if (listFloats_) {
      const uint32_t bits = readU32();
      float f;
      std::memcpy(&f, &bits, 4);
      t.number = std::isfinite(f) ? f : 0;
    } else {
      // List integers are unsigned and 4 bytes wide even in a file with 64-bit floats; a double
      // holds each of them exactly.
      t.number = readU32();
    }
    return;
  }
  // Looping past empty lists instead of recursing keeps the stack flat however many follow one
  // another.
  for (;;) {
    if (lexBinaryToken(t)) return;
  }
}

// One token; false after an empty number list (nothing to hand out, read on).
bool Lexer::lexBinaryToken(Token& t) {
  t.where = base_ + pos_;
  if (pos_ >= size_) {
    t.kind = TokenKind::End;
    return true;
  }
  // Some writers pad the end with a zero byte or two.
  if (size_ - pos_ < 2) {
    pos_ = size_;
    t.kind = TokenKind::End;
    return true;
  }
  const uint16_t code = readU16();
  switch (code) {
    case kName:
    case kString: {
      const uint32_t len = readU32();
      if (len > size_ - pos_) fail(t.where, "name or string runs past the end of the file");
      t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), len);
      pos_ += len;
      t.kind = code == kName ? TokenKind::Name : TokenKind::String;
      return true;
    }
    case kInteger:
      t.kind = TokenKind::Number;
      t.number = readU32();
      return true;
    case kGuid:
      if (size_ - pos_ < 16) fail(t.where, "GUID runs past the end of the file");
      pos_ += 16;
      t.kind = TokenKind::Guid;
      return true;
    case kIntegerList:
    case kFloatList: {
      const uint32_t count = readU32();
      const size_t elem = code == kFloatList && doubles_ ? 8 : 4;
      // Dividing the bytes left avoids an overflow that count * elem could have with a 32-bit
      // size_t. With 20 bytes left and 8-byte floats, 20 / 8 = 2, so a count of 3 fails here,
      // before any number is handed out.
      if (count > (size_ - pos_) / elem) fail(t.where, "number list runs past the end of the file");
      listLeft_ = count;
      listFloats_ = code == kFloatList;
      if (count == 0) return false;
      // listLeft_ is now above 0, so this call takes the list branch and goes no deeper. It also
      // moves t.where to the number itself: a list starting at offset 100 gives its first number
      // at 106, after the 2-byte code and 4-byte count.
      lexBinary(t);
      return true;
    }
    case kOpenBrace:
      t.kind = TokenKind::Open;
      return true;
    case kCloseBrace:
      t.kind = TokenKind::Close;
      return true;
    case kComma:
    case kSemicolon:
      t.kind = TokenKind::Separator;
      return true;
    case kTemplate:
      t.kind = TokenKind::Template;
      return true;
    default:
      // These codes carry no data that needs skipping here, so the next token is read right after
      // them. Any other code is an error, since its length would be unknown and reading could not
      // go on in step.
      if ((code >= 12 && code <= 18) || (code >= 40 && code <= 53)) {
        t.kind = TokenKind::Other;
        return true;
      }
      fail(t.where, "unknown binary token " + std::to_string(code));
  }
}

}  // namespace mirage::xfile
