// The README's recording and capture examples, read from the README itself and run as a user
// would type them in a folder of their own, each shortened to a few ticks of show.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

// A command line of the README with the comment line above it.
struct TExample {
  std::string comment;
  std::vector<std::string> words;  // "pelmit" first
};

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// The indented `pelmit ...` lines of the README's section `title`.
std::vector<TExample> ExamplesOf(const std::string& title) {
  std::ifstream in(fs::path(INTRO_SOURCE_DIR) / "README.md");
  std::vector<TExample> examples;
  std::string line, comment;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) {
      inside = line == title;
      continue;
    }
    if (!inside) continue;
    if (line.rfind("    # ", 0) == 0) {
      comment = line.substr(6);
    } else if (line.rfind("    pelmit ", 0) == 0) {
      std::istringstream split(line);
      TExample example{comment, {}};
      for (std::string word; split >> word;) example.words.push_back(word);
      examples.push_back(example);
      comment.clear();
    }
  }
  return examples;
}

// The value following `option`, or "" without it.
std::string ValueOf(const std::vector<std::string>& words, const std::string& option) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == option) return words[i + 1];
  }
  return {};
}

std::vector<int> Ticks(const std::string& list) {
  std::vector<int> ticks;
  std::istringstream split(list);
  for (std::string tick; std::getline(split, tick, ',');) ticks.push_back(std::stoi(tick));
  return ticks;
}

// What a command line writes, relative to the folder it is run in.
std::set<std::string> OutputsOf(const std::vector<std::string>& words) {
  std::set<std::string> outputs;
  if (const std::string video = ValueOf(words, "--record"); !video.empty()) outputs.insert(video);
  if (const std::string folder = ValueOf(words, "--capture"); !folder.empty()) {
    for (int tick : Ticks(ValueOf(words, "--at"))) {
      outputs.insert((fs::path(folder) / testsupport::CaptureName(tick)).string());
    }
  }
  return outputs;
}

// The same command ending two ticks after its start: a recording's --until is brought
// forward (or added), and a capture's ticks become the first ones after the start, as many
// as it names.
std::vector<std::string> Shortened(std::vector<std::string> words) {
  const std::string from = ValueOf(words, "--from");
  const int start = from.empty() ? 0 : std::stoi(from);
  bool until = false;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "--until") {
      words[i + 1] = std::to_string(start + 2);
      until = true;
    } else if (words[i] == "--at") {
      std::string ticks;
      for (std::size_t n = 1; n <= Ticks(words[i + 1]).size(); ++n) {
        if (!ticks.empty()) ticks += ',';
        ticks += std::to_string(start + static_cast<int>(n));
      }
      words[i + 1] = ticks;
    }
  }
  if (!until && !ValueOf(words, "--record").empty()) {
    words.insert(words.end(), {"--until", std::to_string(start + 2)});
  }
  return words;
}

TEST(ReadmeExamples, EachWritesWhereItSays) {
  const std::vector<TExample> examples = ExamplesOf("### Recording and capture");
  ASSERT_FALSE(examples.empty()) << "no pelmit lines under the README's recording section";
  const fs::path caller = fs::temp_directory_path() / ("pelmit-readme-" + std::to_string(getpid()));
  for (const TExample& example : examples) {
    SCOPED_TRACE(Joined(example.words));
    // The file names its comment gives are the ones the command, as written, writes.
    const std::set<std::string> written = OutputsOf(example.words);
    ASSERT_FALSE(written.empty()) << "the example writes nothing this test knows of";
    std::istringstream comment(example.comment);
    for (std::string word; comment >> word;) {
      while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back())))
        word.pop_back();
      const std::string type = fs::path(word).extension().string();
      if (type == ".png" || type == ".mp4" || type == ".m4v" || type == ".mov") {
        EXPECT_EQ(written.count(word), 1u) << "the comment names " << word;
      }
    }

    fs::remove_all(caller);
    fs::create_directories(caller);
    const std::set<std::string> beside = testsupport::NamesBesideTheProgram();
    std::vector<std::string> words = Shortened(example.words);
    words.erase(words.begin());
    std::string messages;
    EXPECT_EQ(testsupport::RunPelmitIn(caller, Joined(words), messages), 0) << messages;
    for (const std::string& output : OutputsOf(words)) {
      std::error_code missing;
      const auto size = fs::file_size(caller / output, missing);
      EXPECT_TRUE(!missing && size > 1000) << output << " is not there\n" << messages;
    }
    EXPECT_EQ(testsupport::NamesBesideTheProgram(), beside) << "written beside the program";
  }
  fs::remove_all(caller);
}

}  // namespace
