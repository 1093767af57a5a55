#pragma once
// Records as the scene description holds them, for reading items straight from text and
// writing them back, without a whole scene around them.

#include <string>
#include <string_view>

#include "platform/xcollection.h"

namespace effectstest {

// The item's record, one "Label = value" line per field.
std::string WriteRecord(const platform::TXCollectionItem& item);
// Reads `fields` ("Label = value" lines) into the item as the loader would, including the
// check that nothing is left over. Errors are scene::SceneLoadError naming "record".
void ReadRecord(platform::TXCollectionItem& item, std::string_view fields);
// The error message of ReadRecord, or "" when the record reads.
std::string ReadError(platform::TXCollectionItem& item, std::string_view fields);

}  // namespace effectstest
