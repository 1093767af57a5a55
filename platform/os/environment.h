#pragma once
// The program's surroundings as the operating system keeps them: its own file, its
// environment variables, its terminal, and whether a desktop can show a window. One
// implementation per system (environment_posix.cpp, environment_win32.cpp).

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform::os {

// The running program's own file, absolute; empty when the system does not say.
std::filesystem::path ExecutablePath();

// Sets an environment variable for this process and the libraries in it (SDL reads its
// driver choice there).
void SetEnvironment(const std::string& name, const std::string& value);

// A windowed program (on Windows, one that opens no console of its own when started from the
// desktop) writes its messages to the console it was started from, when it was and they have
// nowhere else to go. Called first thing in main; nothing to do elsewhere.
void UseParentConsole();

// Whether `stream` writes to a terminal (a console), where progress may redraw its line.
bool IsTerminal(std::FILE* stream);

// Whether the environment names a desktop to show windows on (a display server's address).
bool DesktopNamed();
// Why no window could be shown on it, as words for an error line, once none opened.
std::string WhyNoDesktop();

// The SDL video driver that renders with no display at all, or "" where there is none and
// a hidden window on the desktop's own driver renders instead.
std::string HeadlessVideoDriver();

}  // namespace platform::os
