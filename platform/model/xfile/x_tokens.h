// Token stream of a .x body, text or binary, with one interface: the object reader sees
// names, strings, numbers, braces and separators whichever encoding the file uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirage::xfile {

enum class TokenKind {
  End,
  Name,       // identifier (object type, object name, reference)
  String,     // quoted string
  Number,     // integer or float
  Open,       // {
  Close,      // }
  Separator,  // , or ;
  Guid,       // <...> or a binary GUID
  Template,   // the template keyword
  Other,      // any other punctuation or keyword token (only inside templates)
};

struct Token {
  TokenKind kind = TokenKind::End;
  double number = 0;
  std::string_view text;  // Name and String: points into the body, which outlives the lexer
  size_t where = 0;       // line (text) or byte offset (binary) where the token starts
};

// Thrown by the .x reader for a malformed file: `where` is "line L" or "offset B".
struct XError {
  std::string message;  // "line L: reason" or "offset B: reason"
};

class Lexer {
 public:
  // `data` is the body after the 16-byte header; `baseOffset` is added to binary offsets so
  // they count from the start of the (uncompressed) file.
  Lexer(const uint8_t* data, size_t size, bool binary, bool doubles, size_t baseOffset);

  const Token& peek();
  Token next();
  // Upper bound of the numbers still in the stream (to check counts before reserving).
  size_t maxNumbersLeft() const;
  // "line L" or "offset B" for a token position.
  std::string where(size_t pos) const;
  [[noreturn]] void fail(size_t pos, const std::string& reason) const;
  [[noreturn]] void fail(const std::string& reason);  // at the next token

 private:
  void lex(Token& t);
  void lexText(Token& t);
  void lexBinary(Token& t);
  bool lexBinaryToken(Token& t);
  uint16_t readU16();
  uint32_t readU32();

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool binary_;
  bool doubles_;
  size_t base_;
  size_t line_ = 1;
  // Binary number lists are handed out one number at a time.
  uint32_t listLeft_ = 0;
  bool listFloats_ = false;
  bool havePeek_ = false;
  Token peeked_;
};

}  // namespace mirage::xfile
