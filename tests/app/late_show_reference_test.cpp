#include <gtest/gtest.h>

#include "support/reference_frames.h"

namespace {

// The heaviest stretch of the show, where cutting drawing work is most tempting: the
// amok fountain under the yellow climax's trail, and the title word turned red under a
// caption with the fountain's sprites around it. The same tolerances as the opening's
// references: the blur feeds back over thousands of frames, so an edge may move by a
// pixel on another processor; a missing, doubled or mis-blended element does not pass.
TEST(LateShow, TheClimaxMatchesItsReferenceFrames) {
  testsupport::ExpectShowMatchesReferences("pelmit-late", "170,190",
                                           {"tick170.png", "tick190.png"});
}

}  // namespace
