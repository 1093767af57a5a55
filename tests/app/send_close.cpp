// Asks the window whose title is given to close, as a window manager's close button does
// (a WM_DELETE_WINDOW message), for the test of a system close request.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Searches depth first, a window before its children, and returns the first exact title match or 0
// if there is none.
Window FindByName(Display* display, Window root, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, root, &title) && title) {
    // The comparison is kept in a variable because the title, which Xlib allocated, is freed
    // before returning.
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    if (match) return root;
  }
  Window unusedRoot, unusedParent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &unusedRoot, &unusedParent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindByName(display, children[i], name);
  // The list is null for a window without children.
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: send_close <window title>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "send_close: no display\n");
    return 1;
  }
  const Window window = FindByName(display, DefaultRootWindow(display), argv[1]);
  if (!window) {
    std::fprintf(stderr, "send_close: no window titled %s\n", argv[1]);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The first value names the protocol and the second is its time stamp, the layout ICCCM sets for
  // WM_PROTOCOLS messages.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // Closing also flushes the request queue, without which the event could still be unsent at exit.
  XCloseDisplay(display);
  return 0;
}
