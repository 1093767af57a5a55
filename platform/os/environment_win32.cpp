#include "platform/os/environment.h"

#include "platform/os/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <vector>

namespace platform::os {

std::filesystem::path ExecutablePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return std::wstring(path.data(), n);
    path.resize(path.size() * 2);  // cut short: a longer path than MAX_PATH
  }
}

// Both the C runtime's copy and the process's own: SDL asks the system, getenv the runtime.
void SetEnvironment(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void OpenStandardStreams() {
  const auto valid = [](DWORD which) {
    return GetFileType(GetStdHandle(which)) != FILE_TYPE_UNKNOWN;
  };
  const bool out = valid(STD_OUTPUT_HANDLE);
  const bool err = valid(STD_ERROR_HANDLE);
  // Redirected to a file or a pipe: left as they are.
  if (!(out && err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    // The lowest free number is this one: the lower ones are open by now.
    const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != fd) _close(opened);
  }
}

bool IsTerminal(std::FILE* stream) {
  return _isatty(_fileno(stream)) != 0;
}

// Every Windows session that runs a program has a desktop.
bool DesktopNamed() {
  return true;
}

std::string WhyNoDesktop() {
  return "the desktop does not answer";
}

// SDL has one desktop driver here.
std::string DesktopVideoDriver() {
  return "";
}

// SDL's offscreen driver needs EGL, which Windows lacks.
std::string HeadlessVideoDriver() {
  return "";
}

}  // namespace platform::os
