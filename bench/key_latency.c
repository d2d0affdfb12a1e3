/* Key latency of a window on an X display, as bench/viewer-key-latency.sh measures it:
 * presses keys with XTest and polls the window's picture (XGetImage of the whole window)
 * until a pixel changes.
 *
 * Usage:
 *   key_latency taps WINDOW COUNT KEYSYM [KEYSYM...]
 *     COUNT presses, the keys taken in turn; each press is held until the picture
 *     changes (at most 2 s), then released, and the next one follows after a pause of
 *     120 to 169 ms (spread so that the presses fall at every phase of the program's
 *     own timers). Prints one line per press: the milliseconds from the press to the
 *     first changed pixel, or "timeout".
 *   key_latency hold WINDOW HOLD_MS MOTION_MS REPEAT_DELAY_MS REPEAT_INTERVAL_MS KEYSYM
 *     One press held for HOLD_MS; MOTION_MS > 0 also moves the pointer over the window
 *     every MOTION_MS ms meanwhile, and REPEAT_DELAY_MS > 0 sets the server's own key
 *     repeat (XKB) to that delay and interval for the hold (0 0: the server's settings,
 *     660 ms and 25 a second by default). Prints the milliseconds from the press to each
 *     change of the picture while the key is held, one a line.
 *
 * The window gets the input focus first. Exit status 1 when the display, the window or
 * a key cannot be used. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    if (ms <= 0) return;
    struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
    nanosleep(&t, NULL);
}

typedef struct {
    Display* display;
    Window window;
    int width, height;
    size_t bytes;
    char* reference; /* the picture before the press */
} Watch;

/* The window's picture now into out (watch->bytes); 0 when it cannot be read. */
static int grab(Watch* watch, char* out) {
    XImage* image = XGetImage(watch->display, watch->window, 0, 0, (unsigned)watch->width,
                              (unsigned)watch->height, AllPlanes, ZPixmap);
    if (!image) return 0;
    const size_t row = (size_t)watch->width * ((size_t)image->bits_per_pixel / 8);
    for (int y = 0; y < watch->height; ++y)
        memcpy(out + (size_t)y * row, image->data + (size_t)y * (size_t)image->bytes_per_line, row);
    XDestroyImage(image);
    return 1;
}

/* Polls until the picture differs from the reference or deadline passes; the time of the
 * change, or -1. The reference becomes the changed picture. */
static double wait_change(Watch* watch, char* scratch, double deadline) {
    while (now_ms() < deadline) {
        if (!grab(watch, scratch)) return -1;
        const double seen = now_ms();
        if (memcmp(scratch, watch->reference, watch->bytes) != 0) {
            memcpy(watch->reference, scratch, watch->bytes);
            return seen;
        }
    }
    return -1;
}

static KeyCode key_of(Display* display, const char* name) {
    const KeySym sym = XStringToKeysym(name);
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

static void key(Display* display, KeyCode code, int down) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

int main(int argc, char** argv) {
    if (argc < 5 || (strcmp(argv[1], "taps") != 0 && strcmp(argv[1], "hold") != 0) ||
        (strcmp(argv[1], "hold") == 0 && argc != 8)) {
        fprintf(stderr,
                "usage: %s taps WINDOW COUNT KEYSYM [KEYSYM...]\n"
                "       %s hold WINDOW HOLD_MS MOTION_MS REPEAT_DELAY_MS REPEAT_INTERVAL_MS KEYSYM\n",
                argv[0], argv[0]);
        return 2;
    }
    Watch watch;
    watch.display = XOpenDisplay(NULL);
    if (!watch.display) {
        fprintf(stderr, "key_latency: no X display\n");
        return 1;
    }
    watch.window = (Window)strtoul(argv[2], NULL, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(watch.display, watch.window, &attributes)) {
        fprintf(stderr, "key_latency: no window %s\n", argv[2]);
        return 1;
    }
    watch.width = attributes.width;
    watch.height = attributes.height;
    watch.bytes = (size_t)watch.width * (size_t)watch.height * 4;
    watch.reference = malloc(watch.bytes);
    char* scratch = malloc(watch.bytes);
    XSetInputFocus(watch.display, watch.window, RevertToParent, CurrentTime);
    XSync(watch.display, False);
    sleep_ms(200);

    if (strcmp(argv[1], "taps") == 0) {
        const int count = atoi(argv[3]);
        const int keys = argc - 4;
        KeyCode codes[64];
        for (int k = 0; k < keys && k < 64; ++k)
            if (!(codes[k] = key_of(watch.display, argv[4 + k]))) {
                fprintf(stderr, "key_latency: no key %s\n", argv[4 + k]);
                return 1;
            }
        for (int i = 0; i < count; ++i) {
            if (!grab(&watch, watch.reference)) return 1;
            const KeyCode code = codes[i % (keys < 64 ? keys : 64)];
            const double pressed = now_ms();
            key(watch.display, code, 1);
            const double changed = wait_change(&watch, scratch, pressed + 2000);
            key(watch.display, code, 0);
            if (changed < 0)
                printf("timeout\n");
            else
                printf("%.2f\n", changed - pressed);
            fflush(stdout);
            sleep_ms(120 + (i * 37) % 50);
        }
    } else {
        const double hold = atof(argv[3]);
        const double motion = atof(argv[4]);
        const int repeatDelay = atoi(argv[5]), repeatInterval = atoi(argv[6]);
        const KeyCode code = key_of(watch.display, argv[7]);
        if (!code) {
            fprintf(stderr, "key_latency: no key %s\n", argv[7]);
            return 1;
        }
        unsigned oldDelay = 0, oldInterval = 0;
        if (repeatDelay > 0) {
            if (!XkbGetAutoRepeatRate(watch.display, XkbUseCoreKbd, &oldDelay, &oldInterval) ||
                !XkbSetAutoRepeatRate(watch.display, XkbUseCoreKbd, (unsigned)repeatDelay,
                                      (unsigned)repeatInterval)) {
                fprintf(stderr, "key_latency: the key repeat cannot be set\n");
                return 1;
            }
            XSync(watch.display, False);
        }
        if (!grab(&watch, watch.reference)) return 1;
        const double pressed = now_ms();
        key(watch.display, code, 1);
        double nextMove = pressed;
        int step = 0;
        while (now_ms() < pressed + hold) {
            if (motion > 0 && now_ms() >= nextMove) {
                /* Back and forth along a row of the window, a few pixels a move. */
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(watch.display, watch.window, DefaultRootWindow(watch.display),
                                      10 + (step % 40) * 3, watch.height / 2, &x, &y, &child);
                XTestFakeMotionEvent(watch.display, -1, x, y, CurrentTime);
                XFlush(watch.display);
                ++step;
                nextMove += motion;
            }
            if (!grab(&watch, scratch)) return 1;
            const double seen = now_ms();
            if (memcmp(scratch, watch.reference, watch.bytes) != 0) {
                memcpy(watch.reference, scratch, watch.bytes);
                printf("%.2f\n", seen - pressed);
            }
        }
        key(watch.display, code, 0);
        if (repeatDelay > 0) XkbSetAutoRepeatRate(watch.display, XkbUseCoreKbd, oldDelay, oldInterval);
    }
    XSync(watch.display, False);
    XCloseDisplay(watch.display);
    free(scratch);
    free(watch.reference);
    return 0;
}
