// Versioned records from outside text: one list of items as the scene description holds
// it ("TGLBInertia { Version = 0 ... }"), each item read into a fresh item of its class, a
// "TGLParticleList" into the particle list of a manager. A record that reads must write
// back, and what is written must read again to the same text: a file the program accepts
// is one it can save.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "all_classes.h"
#include "effects/point_light_pfx.h"
#include "fuzz_check.h"
#include "platform/xcollection.h"
#include "scene/record_reader.h"
#include "scene/record_writer.h"
#include "scene/scene_load_error.h"
#include "scene/scene_parser.h"

namespace {

constexpr std::string_view kParticleList = "TGLParticleList";

// The record the writer made, as the one item of a list again.
scene::TItemNode Reparse(const std::string& className, const std::string& fields) {
  const std::string text = "object O: TObject\n  Items = {\n    " + className + " {\n" + fields +
                           "    }\n  }\nend\n";
  try {
    return scene::ParseScene(text, "written").objects.at(0).properties.at(0).items.at(0);
  } catch (const scene::SceneLoadError& e) {
    fuzz::Broken("a written record does not parse: " + std::string(e.what()) + "\n" + text);
  }
}

// Reads the item's record with `read`, then writes it with `write`; empty when refused.
template <class Read, class Write>
bool ReadThenWrite(const scene::TItemNode& node, Read read, Write write, std::string& written) {
  scene::TRecordReader reader(node, "fuzz.record", node.className);
  try {
    read(reader);
    reader.ExpectEnd();
  } catch (const scene::SceneLoadError& e) {
    fuzz::Check(e.FileName() == "fuzz.record", "an error naming another file");
    return false;
  }
  scene::TRecordWriter writer(6);
  try {
    write(writer);
  } catch (const std::exception& e) {
    fuzz::Broken("a record that reads cannot be written: " + std::string(e.what()));
  }
  written = writer.Text();
  return true;
}

void RoundTrip(const scene::TItemNode& node) {
  std::string first, second;
  if (node.className == kParticleList) {
    effects::TGLPointLightPFXManager manager;
    effects::TGLPointLightPFXManager again;
    auto read = [&](effects::TGLPointLightPFXManager& m) {
      return [&m](platform::TReader& r) { m.Particles().ReadFromFiler(r); };
    };
    auto write = [&](effects::TGLPointLightPFXManager& m) {
      return [&m](platform::TWriter& w) { m.Particles().WriteToFiler(w); };
    };
    if (!ReadThenWrite(node, read(manager), write(manager), first)) return;
    fuzz::Check(ReadThenWrite(Reparse(node.className, first), read(again), write(again), second),
                "a written particle list does not read back:\n" + first);
  } else {
    std::unique_ptr<platform::TXCollectionItem> item = platform::CreateXCollectionItem(node.className);
    if (!item) return;
    std::unique_ptr<platform::TXCollectionItem> again = platform::CreateXCollectionItem(node.className);
    auto read = [](platform::TXCollectionItem& i) {
      return [&i](platform::TReader& r) { i.ReadFromFiler(r); };
    };
    auto write = [](platform::TXCollectionItem& i) {
      return [&i](platform::TWriter& w) { i.WriteToFiler(w); };
    };
    if (!ReadThenWrite(node, read(*item), write(*item), first)) return;
    fuzz::Check(ReadThenWrite(Reparse(node.className, first), read(*again), write(*again), second),
                "a written record does not read back:\n" + first);
  }
  fuzz::Check(first == second, "a record changes on its way through the file:\n" + first +
                                   "---\n" + second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RegisterAllClassesOnce();
  const std::string text = "object O: TObject\n  Items = {\n" +
                           std::string(reinterpret_cast<const char*>(data), size) + "\n  }\nend\n";
  scene::TSceneDocument document;
  try {
    document = scene::ParseScene(text, "fuzz.record");
  } catch (const scene::SceneLoadError&) {
    return 0;
  }
  // The text may close the list early and go on with more objects and settings; only
  // item lists matter here.
  for (const scene::TObjectNode& object : document.objects) {
    for (const scene::TPropertyNode& property : object.properties) {
      for (const scene::TItemNode& item : property.items) RoundTrip(item);
    }
  }
  return 0;
}
