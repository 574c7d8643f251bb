// The command line of every mirage tool, parsed by CLI11 with one behaviour throughout:
// --opt value and --opt=value, `--` ends the options, -h / --help prints the tool's usage text
// on stdout (exit 0), and an unknown option, a bad value or a missing one prints what is wrong
// and the usage on stderr (exit 2). Every message goes through printable().
//
//   CLI::App app{"", "mirage-thing"};
//   app.add_option("--frames", frames)->required()->check(toolcli::wholeNumber(1, 1000));
//   if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace toolcli {

// Parses argv into the options set up on app (named after the tool). -1 when the tool goes on;
// otherwise the exit code, its messages already printed.
int parse(CLI::App& app, const char* usage, int argc, const char* const* argv);

// A problem found after parsing (options that contradict each other, a path that will not do):
// printed as parse prints its own, with the usage. Returns 2, the exit code.
int refuse(const CLI::App& app, const char* usage, const std::string& problem);

// "tool: message" on stderr, the message made printable.
void printError(const std::string& tool, const std::string& message);

// A whole decimal number in [low, high]: digits only (no sign, no 0x, no exponent), and leading
// zeros are plain zeros, not octal.
CLI::Validator wholeNumber(long long low, long long high);

// A file the tool will write: its folder exists, and the path itself is not a folder.
CLI::Validator fileToWrite();

// A folder that exists (the tool reads or enters it).
CLI::Validator existingFolder();

}  // namespace toolcli
