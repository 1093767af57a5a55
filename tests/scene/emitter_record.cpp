/*
 * Writes an emitter's settings as text in two forms and reads them off a live emitter.
 * ForEachField fixes the order of the fields for both writers: Text gives flat lines for comparing
 * two records, EmitterRecordText the braced record that a description's Effects list takes.
 * RecordOf goes the other way, from a TGLSourcePFXEffect to plain values, so a test can write a
 * record, load it and compare the two texts.
 */
#include "emitter_record.h"

#include <type_traits>

#include "setting_text.h"

namespace scenetest {
namespace {

// Calls f(name, value) for each field in the record's order.
template <class F>
void ForEachField(const TEmitterRecord& r, F&& f) {
  // The loader expects a record's fields in a set order, so with these calls rearranged it would
  // refuse what EmitterRecordText writes.
  f("EffectScale", r.EffectScale);
  f("InitialVelocity", r.InitialVelocity);
  f("InitialPosition", r.InitialPosition);
  f("PositionDispersionRange", r.PositionDispersionRange);
  f("VelocityDispersion", r.VelocityDispersion);
  f("PositionDispersion", r.PositionDispersion);
  f("ParticleInterval", r.ParticleInterval);
  f("VelocityMode", r.VelocityMode);
  f("DispersionMode", r.DispersionMode);
  f("Enabled", r.Enabled);
  f("RotationDispersion", r.RotationDispersion);
  f("DisabledIfOwnerInvisible", r.DisabledIfOwnerInvisible);
  f("PositionMode", r.PositionMode);
}

// A float as the description writes one: with a decimal point, so it is read as a float.
std::string FloatText(float v) {
  std::string text = Text(v);
  // A bare whole number such as 2 becomes 2.0; a text that already has a point or an exponent
  // stays as it is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string Line(const std::string& name, const std::string& value) {
  return "        " + name + " = " + value + "\n";
}

}  // namespace

std::string Text(const TEmitterRecord& r) {
  std::string text;
  ForEachField(r, [&text](const char* name, const auto& value) {
    text += std::string(name) + " = " + Text(value) + "\n";
  });
  return text;
}

TEmitterRecord RecordOf(const effects::TGLSourcePFXEffect& e) {
  // The list fills TEmitterRecord by position, so its order must follow the member declarations;
  // two neighbouring floats swapped would still compile.
  return {e.EffectScale,
          e.InitialVelocity().AsVector(),
          e.InitialPosition().AsVector(),
          e.PositionDispersionRange().AsVector(),
          e.VelocityDispersion,
          e.PositionDispersion,
          e.ParticleInterval(),
          static_cast<int>(e.VelocityMode),
          static_cast<int>(e.DispersionMode),
          e.Enabled,
          e.RotationDispersion,
          e.DisabledIfOwnerInvisible,
          static_cast<int>(e.PositionMode)};
}

std::string EmitterRecordText(const TEmitterRecord& r, const std::string& manager) {
  std::string text = "      TGLSourcePFXEffect {\n";
  // Base version 1 is needed because the record carries EffectScale, which base version 0 does not
  // have.
  text += Line("BaseVersion", "1") + Line("Manager", "'" + manager + "'");
  ForEachField(r, [&text](const std::string& name, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    // A vector spreads over six lines: its version, the Stored flag and, as that is True, X, Y, Z
    // and W.
    if constexpr (std::is_same_v<T, platform::TVector>) {
      text += Line(name + ".Version", "0") + Line(name + ".Stored", "True");
      text += Line(name + ".X", FloatText(value.x)) + Line(name + ".Y", FloatText(value.y));
      text += Line(name + ".Z", FloatText(value.z)) + Line(name + ".W", FloatText(value.w));
    } else if constexpr (std::is_same_v<T, float>) {
      text += Line(name, FloatText(value));
    } else {
      text += Line(name, Text(value));
    }
    // The base record ends with the scale; the emitter's own, of the layout written here,
    // follows.
    if (name == "EffectScale") text += Line("Version", "6");
  });
  return text + "      }\n";
}

}  // namespace scenetest
