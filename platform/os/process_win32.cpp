#include "platform/os/process.h"

#include "platform/os/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::os {
namespace {

std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  }
  return out;
}

std::string LastError() {
  char text[256] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 GetLastError(), 0, text, sizeof(text), nullptr);
  std::string out = text;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) {
    out.pop_back();
  }
  return out;
}

// One argument as the C runtime's command-line parser splits it back out.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t slashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(slashes * 2, L'\\');
  line += L'"';
}

// The C runtime hands descriptors to the programs it starts in the start-up information's
// reserved block: a count, a flag byte per descriptor, then a handle per descriptor. The
// child's runtime reads them back under the same numbers.
constexpr unsigned char kOpen = 0x01;
constexpr unsigned char kPipe = 0x08;

}  // namespace

// A named pipe, so that our end can be written with a time limit (overlapped); the child's
// end is an ordinary one.
std::pair<int, int> MakePipe(int bytes) {
  static std::atomic<unsigned> counter{0};
  const std::wstring name = L"\\\\.\\pipe\\pelmit-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(counter++);
  const HANDLE writeEnd = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, static_cast<DWORD>(bytes), 0, 0,
      nullptr);
  if (writeEnd == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot make a pipe: " + LastError());
  }
  const HANDLE readEnd =
      CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (readEnd == INVALID_HANDLE_VALUE) {
    const std::string why = LastError();
    CloseHandle(writeEnd);
    throw std::runtime_error("cannot make a pipe: " + why);
  }
  return {_open_osfhandle(reinterpret_cast<intptr_t>(readEnd), _O_BINARY | _O_RDONLY),
          _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_BINARY | _O_WRONLY)};
}

long long WriteWithin(int fd, const void* data, std::size_t size, int milliseconds) {
  const HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  OVERLAPPED write{};
  write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!write.hEvent) {
    errno = EIO;
    return -1;
  }
  DWORD done = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  long long result = -1;
  if (WriteFile(pipe, data, want, &done, &write)) {
    result = done;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    // Not taken in time: the write is called off, keeping what went through.
    if (WaitForSingleObject(write.hEvent, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT) {
      CancelIoEx(pipe, &write);
    }
    if (GetOverlappedResult(pipe, &write, &done, TRUE) ||
        GetLastError() == ERROR_OPERATION_ABORTED) {
      result = done;
    } else {
      errno = EPIPE;
    }
  } else {
    errno = EPIPE;  // the reader has gone (ERROR_NO_DATA, ERROR_BROKEN_PIPE)
  }
  CloseHandle(write.hEvent);
  return result;
}

int MakeScratchFile(const char* name) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"pel", 0, path) == 0) {
    throw std::runtime_error(std::string("cannot make ") + name + ": " + LastError());
  }
  const HANDLE file = CreateFileW(
      path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error(std::string("cannot make ") + name + ": " + LastError());
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    throw std::runtime_error(std::string("cannot make ") + name + ": " + std::strerror(errno));
  }
  return fd;
}

std::string ReadWholeFile(int fd) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  std::string text;
  char chunk[4096];
  OVERLAPPED at{};
  DWORD got = 0;
  // A read at an offset leaves the position the child writes at alone.
  while (ReadFile(file, chunk, sizeof(chunk), &got, &at) && got > 0) {
    text.append(chunk, got);
    ULARGE_INTEGER next;
    next.LowPart = at.Offset;
    next.HighPart = at.OffsetHigh;
    next.QuadPart += got;
    at.Offset = next.LowPart;
    at.OffsetHigh = next.HighPart;
  }
  return text;
}

bool FoundOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const bool hasExtension =
      program.size() > 4 && _stricmp(program.c_str() + program.size() - 4, ".exe") == 0;
  const std::string file = hasExtension ? program : program + ".exe";
  for (const std::string& candidate : PathCandidates(path ? path : "", ';', '\\', file)) {
    const DWORD attributes = GetFileAttributesW(Wide(candidate).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return true;
    }
  }
  return false;
}

TChildProcess::TChildProcess(const std::vector<std::string>& arguments,
                             const std::vector<std::pair<int, int>>& descriptors,
                             TChildPriority priority) {
  int count = 3;
  for (const auto& d : descriptors) count = std::max(count, d.first + 1);
  std::vector<HANDLE> handles(static_cast<std::size_t>(count), INVALID_HANDLE_VALUE);
  std::vector<unsigned char> flags(static_cast<std::size_t>(count), 0);
  // Inheritable copies for the child alone: every descriptor of ours stays uninherited.
  for (const auto& [number, fd] : descriptors) {
    const HANDLE own = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
      continue;
    }
    handles[static_cast<std::size_t>(number)] = copy;
    flags[static_cast<std::size_t>(number)] =
        GetFileType(copy) == FILE_TYPE_PIPE ? kOpen | kPipe : kOpen;
  }
  std::vector<BYTE> block(sizeof(int) + flags.size() + handles.size() * sizeof(HANDLE));
  std::memcpy(block.data(), &count, sizeof(int));
  std::memcpy(block.data() + sizeof(int), flags.data(), flags.size());
  std::memcpy(block.data() + sizeof(int) + flags.size(), handles.data(),
              handles.size() * sizeof(HANDLE));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handles[0];
  startup.hStdOutput = handles[1];
  startup.hStdError = handles[2];
  startup.cbReserved2 = static_cast<WORD>(block.size());
  startup.lpReserved2 = block.data();

  std::wstring line;
  for (const std::string& a : arguments) AppendQuoted(line, Wide(a));
  // The group is a job: it takes in whatever the child starts, and ends when the last handle
  // to it closes, so the child never outlives us however we end.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));

  PROCESS_INFORMATION process{};
  // A console group of its own: the console's Ctrl-C reaches only us and we decide how it
  // ends. Held until it is in the job, so that nothing it starts escapes.
  const DWORD priorityClass =
      priority == cpBackground ? BELOW_NORMAL_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS;
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED | priorityClass,
                                      nullptr, nullptr, &startup, &process);
  const std::string why = started ? std::string() : LastError();
  for (HANDLE h : handles) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) {
    if (job) CloseHandle(job);
    throw std::runtime_error("cannot start " + arguments[0] + ": " + why);
  }
  if (job) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  id_ = reinterpret_cast<intptr_t>(process.hProcess);
  group_ = reinterpret_cast<intptr_t>(job);
}

TChildProcess::~TChildProcess() {
  Kill();
  Wait();
}

void TChildProcess::Kill() {
  if (group_ != 0) {
    TerminateJobObject(reinterpret_cast<HANDLE>(static_cast<intptr_t>(group_)), 1);
  } else if (id_ != -1) {
    TerminateProcess(reinterpret_cast<HANDLE>(static_cast<intptr_t>(id_)), 1);
  }
}

bool TChildProcess::Ended() const {
  return id_ == -1 || WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<intptr_t>(id_)),
                                          0) != WAIT_TIMEOUT;
}

// In 100 ns units, for the whole job where there is one.
long long TChildProcess::ProcessorTime() const {
  if (id_ == -1) return -1;
  if (group_ != 0) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION used{};
    if (QueryInformationJobObject(reinterpret_cast<HANDLE>(static_cast<intptr_t>(group_)),
                                  JobObjectBasicAccountingInformation, &used, sizeof(used),
                                  nullptr)) {
      return used.TotalUserTime.QuadPart + used.TotalKernelTime.QuadPart;
    }
  }
  FILETIME created, ended, kernel, user;
  if (!GetProcessTimes(reinterpret_cast<HANDLE>(static_cast<intptr_t>(id_)), &created, &ended,
                       &kernel, &user)) {
    return -1;
  }
  const auto ticks = [](FILETIME t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                  t.dwLowDateTime);
  };
  return ticks(kernel) + ticks(user);
}

bool TChildProcess::Wait() {
  if (id_ != -1) {
    const HANDLE process = reinterpret_cast<HANDLE>(static_cast<intptr_t>(id_));
    WaitForSingleObject(process, INFINITE);
    DWORD status = 1;
    succeeded_ = GetExitCodeProcess(process, &status) && status == 0;
    CloseHandle(process);
    id_ = -1;
  }
  if (group_ != 0) {
    // Whatever it started goes with it.
    const HANDLE job = reinterpret_cast<HANDLE>(static_cast<intptr_t>(group_));
    TerminateJobObject(job, 1);
    CloseHandle(job);
    group_ = 0;
  }
  return succeeded_;
}

std::string HandedFileName(int /*number*/) {
  return "";
}

}  // namespace platform::os
