/*
 * Carries one collection item to and from record text: writing goes straight through a record
 * writer, while reading wraps the fields in a one-item scene description, parses it and hands the
 * item's node to a record reader.
 */
#include "record_text.h"

#include "scene/record_reader.h"
#include "scene/record_writer.h"
#include "scene/scene_load_error.h"
#include "scene/scene_parser.h"

namespace effectstest {

std::string WriteRecord(const platform::TXCollectionItem& item) {
  scene::TRecordWriter writer(0);
  item.WriteToFiler(writer);
  return writer.Text();
}

void ReadRecord(platform::TXCollectionItem& item, std::string_view fields) {
  // The parser reads whole descriptions; the record is the one item of one list.
  const std::string text = "object O: TObject\n  Items = {\n    " + std::string(item.ClassName()) +
                           " {\n" + std::string(fields) + "\n    }\n  }\nend\n";
  const scene::TSceneDocument document = scene::ParseScene(text, "record");
  const scene::TItemNode& node = document.objects.at(0).properties.at(0).items.at(0);
  scene::TRecordReader reader(node, "record", item.ClassName());
  item.ReadFromFiler(reader);
  reader.ExpectEnd();
}

// Only SceneLoadError becomes text; an exception of another type passes through and fails the
// calling test.
std::string ReadError(platform::TXCollectionItem& item, std::string_view fields) {
  try {
    ReadRecord(item, fields);
  } catch (const scene::SceneLoadError& e) {
    return e.What();
  }
  return "";
}

}  // namespace effectstest
