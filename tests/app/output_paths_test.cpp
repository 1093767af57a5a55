// Relative output paths as a user in another folder gives them: the program works from its
// own folder once started, yet what it writes lands in the folder it was started in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

using testsupport::NamesBesideTheProgram;
using testsupport::NamesIn;
using testsupport::RunPelmitIn;

// A fresh folder of the test's own, away from the program's, to start the program in.
class OutputPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    caller_ = fs::temp_directory_path() /
              ("pelmit-paths-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(caller_);
    fs::create_directories(caller_);
    // The program names places by the physical path of its working folder.
    caller_ = fs::canonical(caller_);
  }
  void TearDown() override { fs::remove_all(caller_); }

  fs::path caller_;
};

TEST_F(OutputPaths, RelativePathsWriteIntoTheCallersFolder) {
  struct TCase {
    const char* what;
    std::string arguments;
    std::vector<std::string> folders;  // made before the run
    std::string result;                // the file made, relative to the caller's folder
    std::string says;                  // the message naming where it went
  };
  const TCase cases[] = {
      {"capture, new folder",
       "--capture shots --at 1",
       {},
       "shots/tick001.png",
       "capture: tick 1 -> "},
      {"capture, existing folder",
       "--capture ./shots/ --at 1",
       {"shots"},
       "shots/tick001.png",
       "capture: tick 1 -> "},
      {"record", "--record clip.mp4 --until 1", {}, "clip.mp4", "written to "},
      {"record, into a folder",
       "--record sub/clip.mp4 --until 1",
       {"sub"},
       "sub/clip.mp4",
       "written to "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(caller_);
    fs::create_directories(caller_);
    for (const std::string& folder : c.folders) fs::create_directories(caller_ / folder);
    std::set<std::string> expected = {c.result};
    for (fs::path part = fs::path(c.result).parent_path(); !part.empty();
         part = part.parent_path()) {
      expected.insert(part.string());
    }
    const std::set<std::string> beside = NamesBesideTheProgram();

    std::string messages;
    EXPECT_EQ(RunPelmitIn(caller_, "--seed 7 " + c.arguments, messages), 0) << messages;
    EXPECT_EQ(NamesIn(caller_), expected) << messages;
    std::error_code missing;
    const auto size = fs::file_size(caller_ / c.result, missing);
    EXPECT_TRUE(!missing && size > 1000) << c.result << " is not there";
    EXPECT_NE(messages.find(c.says + (caller_ / c.result).string()), std::string::npos) << messages;
    EXPECT_EQ(NamesBesideTheProgram(), beside) << "written beside the program";
  }
}

// A relative path that cannot be written is refused before anything is rendered, naming the
// place in the caller's folder that was meant.
TEST_F(OutputPaths, AnUnwritableRelativePathNamesThePlaceMeant) {
  const std::set<std::string> beside = NamesBesideTheProgram();
  std::string messages;
  EXPECT_EQ(RunPelmitIn(caller_, "--seed 7 --record missing/clip.mp4 --until 1", messages), 1);
  EXPECT_NE(messages.find("cannot write " + (caller_ / "missing/clip.mp4").string() +
                          ": the folder " + (caller_ / "missing").string() + " does not exist"),
            std::string::npos)
      << messages;
  EXPECT_EQ(messages.find("record: tick"), std::string::npos) << "nothing rendered\n" << messages;
  EXPECT_TRUE(NamesIn(caller_).empty());
  EXPECT_EQ(NamesBesideTheProgram(), beside);
}

}  // namespace
