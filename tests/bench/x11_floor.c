/* The floor of a refresh tick on X: a native client that reads a rectangle of the screen with
 * XGetImage (through the X socket, as Wine does) and copies it once, at a fixed rate, until it
 * is told to stop. It does nothing a tick could leave out, so its CPU and the X server's share
 * is what any reader of that rectangle pays.
 *   x11_floor WIDTH HEIGHT [RATE [BAND]]   default 10 Hz, the whole rectangle in one XGetImage;
 *                                          BAND rows a request otherwise. Ends on SIGTERM.
 * Prints "frames N checksum C" when it ends; the checksum keeps the copy from being left out.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <malloc.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t stopping = 0;

static void stop(int signo) {
    (void)signo;
    stopping = 1;
}

static void advance(struct timespec* at, long nanoseconds) {
    at->tv_nsec += nanoseconds;
    while (at->tv_nsec >= 1000000000L) {
        at->tv_nsec -= 1000000000L;
        ++at->tv_sec;
    }
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        fprintf(stderr, "usage: x11_floor WIDTH HEIGHT [RATE [BAND]]\n");
        return 2;
    }
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    const int rate = argc >= 4 ? atoi(argv[3]) : 10;
    const int band = argc >= 5 ? atoi(argv[4]) : height;
    if (width <= 0 || height <= 0 || rate <= 0 || band <= 0) {
        fprintf(stderr, "x11_floor: bad size or rate\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_floor: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const size_t bytes = (size_t)width * (size_t)height * 4;
    uint8_t* frame = malloc(bytes);
    if (!frame) {
        fprintf(stderr, "x11_floor: out of memory\n");
        return 1;
    }

    /* XGetImage allocates the frame it returns: kept on the heap, its pages are reused from
     * frame to frame instead of faulted in fresh each time, which no floor needs to pay. */
    mallopt(M_MMAP_THRESHOLD, (int)(bytes < 32u << 20 ? bytes + (1u << 20) : 32u << 20));
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = stop;
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGINT, &action, NULL);

    long frames = 0;
    uint64_t checksum = 0;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stopping) {
        for (int top = 0; top < height; top += band) {
            const int rows = height - top < band ? height - top : band;
            XImage* image = XGetImage(display, root, 0, top, (unsigned)width, (unsigned)rows,
                                      AllPlanes, ZPixmap);
            if (!image) {
                fprintf(stderr, "x11_floor: XGetImage failed\n");
                return 1;
            }
            const size_t at = (size_t)top * (size_t)width * 4;
            const size_t got = (size_t)image->bytes_per_line * (size_t)image->height;
            memcpy(frame + at, image->data, got < bytes - at ? got : bytes - at);
            XDestroyImage(image);
        }
        checksum += frame[(size_t)frames % bytes];
        ++frames;
        advance(&next, 1000000000L / rate);
        while (!stopping && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL) != 0) {
        }
    }
    printf("frames %ld checksum %llu\n", frames, (unsigned long long)checksum);
    free(frame);
    XCloseDisplay(display);
    return 0;
}
