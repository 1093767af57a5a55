#pragma once
// The one kind of error a scene description can raise: it says where (file, line, and the
// component and property being read) and what is wrong, in "file:line: where: what" form.

#include <stdexcept>
#include <string>

namespace scene {

class SceneLoadError : public std::runtime_error {
 public:
  // `where` is "Component.Property", "Component" or empty for text outside any component.
  SceneLoadError(std::string fileName, int line, std::string where, std::string what);

  const std::string& FileName() const { return fileName_; }
  int Line() const { return line_; }
  const std::string& Where() const { return where_; }
  const std::string& What() const { return what_; }

 private:
  std::string fileName_;
  int line_;
  std::string where_;
  std::string what_;
};

}  // namespace scene
