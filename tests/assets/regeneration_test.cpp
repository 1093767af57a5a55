// The committed pictures and model are exactly what the generator makes, so the art can
// always be rebuilt from the code, and a change to either shows up here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "asset_files.h"

namespace fs = std::filesystem;
using assets_test::AssetsDir;
using assets_test::ReadFile;

namespace {

std::set<std::string> GeneratedFilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const char* folder : {"pictures", "model"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      files.insert((fs::path(folder) / entry.path().filename()).generic_string());
    }
  }
  return files;
}

// The generator takes a few seconds, so one run serves every test of the suite.
class RegenerationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/assetgen_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    OutDir = pattern;
    const std::string command =
        std::string("\"") + ASSETGEN_PATH + "\" \"" + OutDir.string() + "\"";
    GeneratorStatus = std::system(command.c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(OutDir); }
  void SetUp() override { ASSERT_EQ(GeneratorStatus, 0) << ASSETGEN_PATH << " failed"; }

  static inline fs::path OutDir;
  static inline int GeneratorStatus = -1;
};

TEST_F(RegenerationTest, MakesExactlyTheCommittedFiles) {
  const std::set<std::string> made = GeneratedFilesUnder(OutDir);
  EXPECT_EQ(made, GeneratedFilesUnder(AssetsDir()));
  EXPECT_EQ(made.size(), 8u);
}

TEST_F(RegenerationTest, EveryFileMatchesItsCommittedBytes) {
  for (const std::string& file : GeneratedFilesUnder(OutDir)) {
    const auto made = ReadFile(OutDir / file);
    const auto committed = ReadFile(AssetsDir() / file);
    ASSERT_EQ(made.size(), committed.size()) << file;
    std::size_t firstDifference = 0;
    while (firstDifference < made.size() && made[firstDifference] == committed[firstDifference]) {
      ++firstDifference;
    }
    EXPECT_EQ(firstDifference, made.size())
        << file << " differs from byte " << firstDifference << "; run assetgen on assets/";
  }
}

}  // namespace
