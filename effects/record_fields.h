#pragma once
// Compound fields shared by the behaviour and effect records: versions, and coordinates
// stored as a version, a flag and, only when the flag is set, their four components.

#include <string_view>

#include "platform/filer.h"
#include "platform/types.h"

namespace effects {

// Refuses a record (or part of one) this program cannot read: a version above `newest`,
// or one below 0.
void CheckVersion(platform::TReader& reader, std::string_view what, int version, int newest);

// The components are stored only when the value differs from `defaultValue`.
void WriteCoordinates(platform::TWriter& writer, std::string_view name,
                      const platform::TVector& value, const platform::TVector& defaultValue);
// A value stored without its components reads back as `defaultValue`.
platform::TVector ReadCoordinates(platform::TReader& reader, std::string_view name,
                                  const platform::TVector& defaultValue);

}  // namespace effects
