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

// The standard streams as the program was handed them, made fit to use; called first thing in
// main. A closed one (`2>&-`) is opened on the null device, so that no file the program opens
// later takes its number and gets its messages. On Windows a windowed program (one that opens
// no console of its own when started from the desktop) started from a console writes there,
// unless its output was redirected.
void OpenStandardStreams();

// Whether `stream` writes to a terminal (a console), where progress may redraw its line.
bool IsTerminal(std::FILE* stream);

// Whether the environment names a desktop to show windows on (a display server's address).
bool DesktopNamed();
// Why no window could be shown on it, as words for an error line, once none opened.
std::string WhyNoDesktop();

// The SDL video driver to ask for when the user names none, or "" to let SDL choose. On
// POSIX systems x11 where no Wayland server can be reached: trying one only prints its client
// library's complaint (twice).
std::string DesktopVideoDriver();

// The SDL video driver that renders with no display at all, or "" where there is none and
// a hidden window on the desktop's own driver renders instead.
std::string HeadlessVideoDriver();

}  // namespace platform::os
