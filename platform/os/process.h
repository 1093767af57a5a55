#pragma once
// A child program fed through pipes, as a recording starts its encoder. Descriptors are the C
// runtime's on every system; the child gets the ones it is handed under the numbers it reads
// them at (0 its input, 2 its messages, 3 and up more streams). One implementation per system
// (process_posix.cpp, process_win32.cpp).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform::os {

// Both ends close when a program is started; the write end holds `bytes` where the system
// lets a pipe grow, and is written with WriteWithin. Throws std::runtime_error saying why.
std::pair<int, int> MakePipe(int bytes);

// Writes what the pipe takes of `data` within `milliseconds`: the count written, 0 when the
// reader took nothing in that time, or -1 (errno EPIPE once the reader has gone).
long long WriteWithin(int fd, const void* data, std::size_t size, int milliseconds);

// A file for a child's messages: in memory where the system has such files, else a temporary
// file that goes away when closed. Throws std::runtime_error saying why.
int MakeScratchFile(const char* name);

// All bytes of the file at `fd`, from its start, whatever its position; on Windows the
// position moves, so read it once the child has ended.
std::string ReadWholeFile(int fd);

// Whether `program` is an executable file in one of PATH's folders (on Windows, with its
// .exe).
bool FoundOnPath(const std::string& program);
// Where FoundOnPath looks, in order: `program` in each of the folders of `folders` (a PATH
// value split at `separator`, an empty entry naming the current folder), joined by `slash`.
std::vector<std::string> PathCandidates(const std::string& folders, char separator, char slash,
                                        const std::string& program);

// How the system shares the processors between a child and us. A background child (nice ten
// more than ours on POSIX, below normal on Windows) gets little while our own threads want
// them and the rest when they wait: for work that can fall behind, such as an encoder fed
// through a queue that holds us back when it is full.
enum TChildPriority { cpNormal, cpBackground };

class TChildProcess {
 public:
  // Starts `arguments[0]`, looked up on PATH, with descriptors[i].first of the child set to
  // our descriptors[i].second and none other of ours. It and whatever it starts form a group
  // of their own, apart from our terminal's or console's Ctrl-C, which reaches only us.
  // Throws std::runtime_error naming the program and why when it cannot start.
  TChildProcess(const std::vector<std::string>& arguments,
                const std::vector<std::pair<int, int>>& descriptors,
                TChildPriority priority = cpNormal);
  ~TChildProcess();  // stops the group and waits unless Wait did
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Stops its whole group at once.
  void Kill();
  // Whether it has ended (it stays to be waited for).
  bool Ended() const;
  // The processor time it and its ended children used, in the system's units; -1 once gone.
  long long ProcessorTime() const;
  // Stops what is left of its group, waits for its end; true when it exited with status 0.
  bool Wait();
  // The group a second Ctrl-C ends along with us (TInterruptWatch::EndAlongside).
  long long Group() const { return group_; }

 private:
  long long id_ = -1;    // the process id on POSIX, its handle on Windows
  long long group_ = 0;  // its process group on POSIX, its job on Windows
  bool succeeded_ = false;
};

// The name the child opens the descriptor it got as `number` by, where it is a file ("" where
// the system gives descriptors no names and the file's own path must be used).
std::string HandedFileName(int number);

}  // namespace platform::os
