#pragma once
// A child program fed through pipes, as a recording starts its encoder. Descriptors are the C
// runtime's on every system; the child gets the ones it is handed under the numbers it reads
// them at (0 its input, 2 its messages, 3 and up more streams). One implementation per system
// (process_posix.cpp, process_win32.cpp).

#include <string>
#include <utility>
#include <vector>

namespace platform::os {

// Both ends close when a program is started; the write end holds `bytes` where the system
// lets a pipe grow. Throws std::runtime_error saying why.
std::pair<int, int> MakePipe(int bytes);

// A file for a child's messages: in memory where the system has such files, else a temporary
// file that goes away when closed. Throws std::runtime_error saying why.
int MakeScratchFile(const char* name);

// All bytes of the file at `fd`, from its start, whatever its position.
std::string ReadWholeFile(int fd);

// Whether `program` is an executable file in one of PATH's folders (on Windows, with its
// .exe).
bool FoundOnPath(const std::string& program);

class TChildProcess {
 public:
  // Starts `arguments[0]`, looked up on PATH, with descriptors[i].first of the child set to
  // our descriptors[i].second and none other of ours. It runs apart from our console's or
  // terminal's Ctrl-C, which reaches only us. Throws std::runtime_error naming the program
  // and why when it cannot start.
  TChildProcess(const std::vector<std::string>& arguments,
                const std::vector<std::pair<int, int>>& descriptors);
  ~TChildProcess();  // waits for it unless Wait did
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Stops it at once.
  void Kill();
  // Waits for the end; true when it exited with status 0.
  bool Wait();

 private:
  long long id_ = -1;  // the process id on POSIX, its handle on Windows
  bool succeeded_ = false;
};

// The name the child opens the descriptor it got as `number` by, where it is a file ("" where
// the system gives descriptors no names and the file's own path must be used).
std::string HandedFileName(int number);

}  // namespace platform::os
