"""Chooses an item of a browser's own context menu as a user does, through the X server:
a right click at a point of the screen, then, once the menu is up, the item's access key.
No driver can reach the browser's menu, which is outside the page; X can, under xvfb-run.

    python3 context_menu.py X Y KEY     e.g. 64 213 p   (P for Paste)

Uses libX11 and libXtst (XTEST, which Xvfb has) through ctypes, so nothing to install."""
import ctypes
import sys
import time

X11 = ctypes.CDLL("libX11.so.6")
XTEST = ctypes.CDLL("libXtst.so.6")
Display = ctypes.c_void_p
Window = ctypes.c_ulong


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("window_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


X11.XOpenDisplay.restype = Display
X11.XDefaultRootWindow.argtypes = [Display]
X11.XDefaultRootWindow.restype = Window
X11.XQueryTree.argtypes = [Display, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
X11.XGetWindowAttributes.argtypes = [Display, Window, ctypes.POINTER(WindowAttributes)]
X11.XFree.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [Display, ctypes.c_int]
X11.XStringToKeysym.argtypes = [ctypes.c_char_p]
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XKeysymToKeycode.argtypes = [Display, ctypes.c_ulong]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
XTEST.XTestFakeMotionEvent.argtypes = [Display, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
XTEST.XTestFakeButtonEvent.argtypes = [Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XTEST.XTestFakeKeyEvent.argtypes = [Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

INPUT_OUTPUT, VIEWABLE, RIGHT_BUTTON = 1, 2, 3


def popups(display, root):
    """The windows on screen that no window manager placed: menus and tooltips. A menu's
    window is shown only once the menu holds the keyboard, so its key then goes to it; the
    input-only window it grabs through first is left out."""
    parent, children, count = Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
    X11.XQueryTree(display, root, ctypes.byref(Window()), ctypes.byref(parent),
                   ctypes.byref(children), ctypes.byref(count))
    shown = set()
    for index in range(count.value):
        attributes = WindowAttributes()
        if (X11.XGetWindowAttributes(display, children[index], ctypes.byref(attributes))
                and attributes.override_redirect and attributes.map_state == VIEWABLE
                and attributes.window_class == INPUT_OUTPUT):
            shown.add(children[index])
    if children:
        X11.XFree(children)
    return shown


def main(x, y, key):
    display = X11.XOpenDisplay(None)
    if not display:
        sys.exit("context_menu.py: no X display (run under xvfb-run)")
    root = X11.XDefaultRootWindow(display)
    before = popups(display, root)
    XTEST.XTestFakeMotionEvent(display, -1, x, y, 0)
    XTEST.XTestFakeButtonEvent(display, RIGHT_BUTTON, True, 0)
    XTEST.XTestFakeButtonEvent(display, RIGHT_BUTTON, False, 0)
    X11.XSync(display, False)
    # The menu's state is the X server's, asked for until it shows; bounded, so that a menu
    # that never comes fails here rather than hangs.
    deadline = time.monotonic() + 10
    while not popups(display, root) - before:
        if time.monotonic() > deadline:
            sys.exit("context_menu.py: no menu came up after the right click")
        time.sleep(0.01)
    code = X11.XKeysymToKeycode(display, X11.XStringToKeysym(key.encode()))
    XTEST.XTestFakeKeyEvent(display, code, True, 0)
    XTEST.XTestFakeKeyEvent(display, code, False, 0)
    X11.XSync(display, False)


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
