#pragma once
// Every class the program can load, registered once, as the program does at start-up.

namespace fuzz {

void RegisterAllClassesOnce();

}  // namespace fuzz
