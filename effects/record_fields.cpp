/*
 * Stores a coordinate as dotted fields, leaving out the components when they equal a default, so
 * writer and reader must agree on the field order and be given the same default.
 */
#include "effects/record_fields.h"

#include <string>

namespace effects {
namespace {

// Joins with a dot: "Position" and "X" give "Position.X".
std::string Label(std::string_view name, std::string_view part) {
  return std::string(name) + "." + std::string(part);
}

}  // namespace

void CheckVersion(platform::TReader& reader, std::string_view what, int version, int newest) {
  // Versions from 0 up to newest pass; with newest at 0, as for coordinates, only 0 does.
  if (version > newest) {
    reader.Fail(std::string(what) + " " + std::to_string(version) +
                " is newer than this program reads (" + std::to_string(newest) + ")");
  }
  if (version < 0) reader.Fail(std::string(what) + " " + std::to_string(version) + " is not valid");
}

void WriteCoordinates(platform::TWriter& writer, std::string_view name,
                      const platform::TVector& value, const platform::TVector& defaultValue) {
  writer.WriteInteger(Label(name, "Version"), 0);
  // The comparison is exact and covers all four components, so a difference in W alone stores X, Y
  // and Z too.
  const bool stored = value != defaultValue;
  writer.WriteBoolean(Label(name, "Stored"), stored);
  if (!stored) return;
  writer.WriteFloat(Label(name, "X"), value.x);
  writer.WriteFloat(Label(name, "Y"), value.y);
  writer.WriteFloat(Label(name, "Z"), value.z);
  writer.WriteFloat(Label(name, "W"), value.w);
}

platform::TVector ReadCoordinates(platform::TReader& reader, std::string_view name,
                                  const platform::TVector& defaultValue) {
  // The version is checked before the flag is read, because a newer layout might not have the flag
  // here.
  CheckVersion(reader, Label(name, "Version"), reader.ReadInteger(Label(name, "Version")), 0);
  if (!reader.ReadBoolean(Label(name, "Stored"))) return defaultValue;
  platform::TVector value;
  value.x = static_cast<float>(reader.ReadFloat(Label(name, "X")));
  value.y = static_cast<float>(reader.ReadFloat(Label(name, "Y")));
  value.z = static_cast<float>(reader.ReadFloat(Label(name, "Z")));
  value.w = static_cast<float>(reader.ReadFloat(Label(name, "W")));
  return value;
}

}  // namespace effects
