#pragma once
// Which embedded outline font stands for a font name of the scene. The names are those of a
// desktop's usual fonts; the program ships free look-alikes of them.

#include <string>
#include <string_view>

namespace text {

// The embedded resource holding the font for `fontName`, compared without regard to case. A
// name with no font of its own gets the default (the "Arial" stand-in), and says so once.
std::string FontResourceFor(std::string_view fontName);

// Lets `fontName` stand for the font in `resourceName` (an embedded resource), replacing any
// earlier mapping of that name.
void RegisterFontResource(std::string_view fontName, std::string resourceName);

}  // namespace text
