#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "cli/binary_output.h"
#include "platform/platform_tools.h"

namespace toolcli {

namespace fs = std::filesystem;

namespace {

// The arguments no option or operand took, in the order given; empty when there are none.
// CLI11 keeps the `--` that ended the options among them when it lets extras through.
std::string leftOver(const CLI::App& app) {
  std::string words;
  for (const std::string& w : app.remaining())
    if (w != "--") words += (words.empty() ? "" : " ") + w;
  return words;
}

}  // namespace

Option& Option::required() {
  option_->required();
  return *this;
}

Option& Option::check(Check check) {
  option_->check(CLI::Validator(std::move(check), ""));
  return *this;
}

Option& Option::expected(int values) {
  option_->expected(values);
  return *this;
}

bool Option::given() const { return option_->count() > 0; }

CommandLine::CommandLine(const std::string& tool) : app_(std::make_unique<CLI::App>("", tool)) {}

CommandLine::~CommandLine() = default;

Option& CommandLine::keep(CLI::Option* option) {
  options_.push_back(std::make_unique<Option>(option));
  return *options_.back();
}

Option& CommandLine::option(const std::string& name, std::string& into) {
  return keep(app_->add_option(name, into));
}
Option& CommandLine::option(const std::string& name, int& into) {
  return keep(app_->add_option(name, into));
}
Option& CommandLine::option(const std::string& name, unsigned& into) {
  return keep(app_->add_option(name, into));
}
Option& CommandLine::option(const std::string& name, long long& into) {
  return keep(app_->add_option(name, into));
}
Option& CommandLine::option(const std::string& name, std::vector<std::string>& into) {
  return keep(app_->add_option(name, into));
}
Option& CommandLine::option(const std::string& name, std::vector<int>& into) {
  return keep(app_->add_option(name, into));
}

void CommandLine::flag(const std::string& name, bool& into) { app_->add_flag(name, into); }

const std::string& CommandLine::tool() const { return app_->get_name(); }

int parse(CommandLine& line, const char* usage, int argc, const char* const* argv) {
  CLI::App& app = *line.app_;
  useBinaryStandardOutput();
  // Unknown options are collected rather than thrown, so that they are named even when a
  // required option is missing too (a mistyped required option is the usual reason).
  app.allow_extras();
  // CLI11 on Windows would also take /opt as an option; ours are --opt only, and an operand
  // such as /work/assets (a path Wine hands over as it is) must stay an operand.
  app.allow_windows_style_options(false);
  std::string problem;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(usage, stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    problem = e.what();
  }
  if (const std::string extra = leftOver(app); !extra.empty()) problem = "not expected: " + extra;
  return problem.empty() ? -1 : refuse(line, usage, problem);
}

int refuse(const CommandLine& line, const char* usage, const std::string& problem) {
  printError(line.tool(), problem);
  std::fputs(usage, stderr);
  return 2;
}

void printError(const std::string& tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool.c_str(), mirage::printable(message).c_str());
}

Check wholeNumber(long long low, long long high) {
  const std::string range =
      "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return [low, high, range](std::string& text) -> std::string {
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
    const size_t first = text.find_first_not_of('0');
    const std::string value = first == text.npos ? "0" : text.substr(first);
    // Past 19 digits the number is out of any range we take (and of long long).
    if (!digits || value.size() > 18 || std::stoll(value) < low || std::stoll(value) > high)
      return "needs " + range + ", not '" + mirage::shortened(text) + "'";
    text = value;
    return {};
  };
}

Check fileToWrite() {
  return [](std::string& path) -> std::string {
    if (path.empty()) return "needs a file name";
    std::error_code ec;
    if (fs::is_directory(path, ec)) return path + ": is a folder, not a file";
    const fs::path folder = fs::absolute(path, ec).parent_path();
    // The folder named as it was given, when it was (Windows would show /a/b as Z:\a\b).
    const fs::path given = fs::path(path).parent_path();
    if (!fs::is_directory(folder, ec))
      return path + ": the folder " + (given.empty() ? folder : given).string() +
             " does not exist";
    return {};
  };
}

Check existingFile() {
  return [](std::string& path) -> std::string { return CLI::ExistingFile(path); };
}

Check existingFolder() {
  return [](std::string& path) -> std::string {
    std::error_code ec;
    if (path.empty()) return "needs a folder";
    if (!fs::exists(path, ec)) return path + ": no such folder";
    if (!fs::is_directory(path, ec)) return path + ": is a file, not a folder";
    return {};
  };
}

}  // namespace toolcli
