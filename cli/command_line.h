// The command line of every mirage tool, parsed by CLI11 with one behaviour throughout:
// --opt value and --opt=value, `--` ends the options, -h / --help prints the tool's usage text
// on stdout (exit 0), and an unknown option, a bad value or a missing one prints what is wrong
// and the usage on stderr (exit 2). Every message goes through printable().
//
//   toolcli::CommandLine app{"mirage-thing"};
//   app.option("--frames", frames).required().check(toolcli::wholeNumber(1, 1000));
//   if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
//
// CLI11 is a large header library: only command_line.cpp includes it, so that it is compiled
// once for the game and all the tools rather than once in every program's main.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace toolcli {

// Looks at one value as it was given: empty when the value will do (the check may rewrite it
// into its plain form, as wholeNumber drops leading zeros), else what is wrong with it.
using Check = std::function<std::string(std::string& value)>;

// One option or operand set up on a CommandLine. Its setters return it, so they chain.
class Option {
 public:
  explicit Option(CLI::Option* option) : option_(option) {}
  Option& required();
  // Each value given is checked (every one of a list).
  Option& check(Check check);
  // The option takes exactly this many values at once (--grid X Y Z).
  Option& expected(int values);
  // Whether the command line gave it.
  bool given() const;

 private:
  CLI::Option* option_;
};

// A tool's command line: its options and operands, each parsed into a variable of the caller's
// that must outlive the parse. A name starting with "--" is an option, any other an operand.
class CommandLine {
 public:
  explicit CommandLine(const std::string& tool);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  Option& option(const std::string& name, std::string& into);
  Option& option(const std::string& name, int& into);
  Option& option(const std::string& name, unsigned& into);
  Option& option(const std::string& name, long long& into);
  // Repeatable, or several values at once.
  Option& option(const std::string& name, std::vector<std::string>& into);
  Option& option(const std::string& name, std::vector<int>& into);
  // An option without a value: true when given.
  void flag(const std::string& name, bool& into);

  const std::string& tool() const;

 private:
  friend int parse(CommandLine& line, const char* usage, int argc, const char* const* argv);
  Option& keep(CLI::Option* option);

  std::unique_ptr<CLI::App> app_;
  std::vector<std::unique_ptr<Option>> options_;
};

// Parses argv into the options set up on the command line. -1 when the tool goes on;
// otherwise the exit code, its messages already printed.
int parse(CommandLine& line, const char* usage, int argc, const char* const* argv);

// A problem found after parsing (options that contradict each other, a path that will not do):
// printed as parse prints its own, with the usage. Returns 2, the exit code.
int refuse(const CommandLine& line, const char* usage, const std::string& problem);

// "tool: message" on stderr, the message made printable.
void printError(const std::string& tool, const std::string& message);

// A whole decimal number in [low, high]: digits only (no sign, no 0x, no exponent), and leading
// zeros are plain zeros, not octal.
Check wholeNumber(long long low, long long high);

// A file the tool will write: its folder exists, and the path itself is not a folder.
Check fileToWrite();

// A file that exists (the tool reads it).
Check existingFile();

// A folder that exists (the tool reads or enters it).
Check existingFolder();

}  // namespace toolcli
