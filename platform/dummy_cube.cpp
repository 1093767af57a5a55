/*
 * Draws a wire cube in the edge colour, at run time only if made visible. Changes to size,
 * visibility or colour report through StructureChanged, the colour by way of its callback.
 */
#include "platform/dummy_cube.h"

namespace platform {

TGLDummyCube::TGLDummyCube(std::string name) : TGLImmaterialSceneObject(std::move(name)) {
  edgeColor_.SetOnChange([this] { StructureChanged(); });
}

void TGLDummyCube::SetCubeSize(float size) {
  if (size == cubeSize_) return;
  cubeSize_ = size;
  StructureChanged();
}

void TGLDummyCube::SetVisibleAtRunTime(bool v) {
  if (v == visibleAtRunTime_) return;
  visibleAtRunTime_ = v;
  StructureChanged();
}

void TGLDummyCube::BuildList(TRenderContextInfo& rci) {
  if (!visibleAtRunTime_ && !rci.designMode) return;
  // Saves the enables and current colour changed below, so objects drawn later keep their lighting
  // and texturing.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  // Reads three consecutive floats starting at r; alpha is not used.
  glColor3fv(&edgeColor_.Color().r);
  DrawWireCube(cubeSize_);
  glPopAttrib();
}

void DrawWireCube(float size) {
  const float s = size * 0.5f;
  // The strip covers nine edges: four at +s, one joining edge, four at -s. The three separate
  // lines below complete the twelve.
  glBegin(GL_LINE_STRIP);
  glVertex3f(s, s, s);
  glVertex3f(-s, s, s);
  glVertex3f(-s, -s, s);
  glVertex3f(s, -s, s);
  glVertex3f(s, s, s);
  glVertex3f(s, s, -s);
  glVertex3f(-s, s, -s);
  glVertex3f(-s, -s, -s);
  glVertex3f(s, -s, -s);
  glVertex3f(s, s, -s);
  glEnd();
  glBegin(GL_LINES);
  glVertex3f(-s, s, s);
  glVertex3f(-s, s, -s);
  glVertex3f(-s, -s, s);
  glVertex3f(-s, -s, -s);
  glVertex3f(s, -s, s);
  glVertex3f(s, -s, -s);
  glEnd();
}

}  // namespace platform
