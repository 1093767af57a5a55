#pragma once
// What every loader test needs: all layers' classes registered, an application on a virtual
// clock for the components that want one, an empty form and a table of handlers.

#include <any>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/form.h"

namespace scenetest {

// The platform's, the text layer's and the effects' classes, as the program registers them.
void RegisterAllClasses();

class LoadFixture : public ::testing::Test {
 protected:
  LoadFixture();

  // Loads `text` as "test.scene" into the form.
  void Load(std::string_view text);
  // The load error's message, or "" when the text loads.
  std::string LoadError(std::string_view text);

  template <class T>
  T& Get(std::string_view name) {
    return form.Component<T>(name);
  }

  platform::TVirtualClock clock;
  platform::TApplication app{clock};
  platform::TCreateContext ctx{app};
  std::map<std::string, std::any> handlers;
  // Declared last so its components go before the application they were made with.
  platform::TForm form;
};

}  // namespace scenetest
