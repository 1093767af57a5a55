#pragma once

#include <string>

namespace platform {

// A modal warning with an OK button; where nothing can be shown (no display, or a headless
// run), the text goes to standard error instead.
void ShowWarning(const std::string& text);

}  // namespace platform
