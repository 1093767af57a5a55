#include <gtest/gtest.h>

#include "support/reference_frames.h"

namespace {

// The heaviest stretch of the show, where cutting drawing work is most tempting: the
// amok fountain under the yellow climax's trail, and the title word turned red under a
// caption with the fountain's sprites around it. Each is held as tight as the rasteriser
// allows on any processor (support/reference_tolerances.h): a missing, doubled or
// mis-blended element, or one a level off over a patch, does not pass.
TEST(LateShow, TheClimaxMatchesItsReferenceFrames) {
  testsupport::ExpectShowMatchesReferences("pelmit-late", "170,190",
                                           {"tick170.png", "tick190.png"});
}

}  // namespace
