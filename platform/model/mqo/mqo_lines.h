// Line access and small field parsers for .mqo text (chunks of lines, raw byte blocks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirage::mqo {

struct MqoError {
  size_t line;
  std::string reason;
};

class Lines {
 public:
  Lines(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next line without its line end (and trimmed of surrounding blanks); false at the end.
  bool next(std::string_view* line);
  size_t line() const { return line_; }
  // The `n` raw bytes that follow the current line (announced by "[n]" at its end).
  const uint8_t* raw(size_t n);
  [[noreturn]] void fail(const std::string& reason) const { throw MqoError{line_, reason}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t line_ = 0;
};

// A cursor over one line.
class Fields {
 public:
  explicit Fields(std::string_view s) : s_(s) {}
  void blanks();
  bool atEnd();
  bool peek(char c);
  bool take(char c);
  bool word(std::string_view* w);  // letters, digits, '_'
  bool number(double* v);
  bool quoted(std::string* out);
  // Skips a parenthesised group whose '(' has been taken (strings may hold ')').
  bool skipGroup();
  std::string_view rest() const { return s_.substr(i_); }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

bool equalsNoCase(std::string_view a, std::string_view b);
bool opensChunk(std::string_view line);   // ends with '{'
bool closesChunk(std::string_view line);  // starts with '}'
// The n of a "[n]" at the end of the line; false when there is none.
bool rawSize(std::string_view line, size_t* n);

}  // namespace mirage::mqo
