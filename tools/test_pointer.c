/* A pointer of the compositor's own for end-to-end tests: a virtual pointer
 * device that moves and presses as a user's mouse would, where tools that
 * speak X reach X clients only. Commands come one a line on standard input,
 * and each is answered "ok" once the compositor has taken it:
 *   move X Y       absolute motion to the layout point (X, Y)
 *   glide X Y      the same, over the last two pixels (XWayland may place
 *                  the X pointer wrongly on the first motion after the
 *                  pointer comes back over X windows)
 *   down N / up N  presses or releases the button of evdev code N
 *                  (272 left, 273 right, 274 middle)
 * The device lives as long as the program: keep it running while the tool
 * samples, as the compositor removes the device with the connection.
 *
 *   tintwell-test-pointer WIDTH HEIGHT     the layout's size */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <wayland-client.h>

#include "virtual-pointer-unstable-v1-client-protocol.h"

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

static uint32_t Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void MoveTo(struct zwlr_virtual_pointer_v1* pointer, unsigned x, unsigned y, unsigned w,
                   unsigned h) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, w, h);
    zwlr_virtual_pointer_v1_frame(pointer);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: tintwell-test-pointer WIDTH HEIGHT\n");
        return 2;
    }
    const unsigned width = (unsigned)atoi(argv[1]), height = (unsigned)atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "tintwell-test-pointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "tintwell-test-pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("ready\n");

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        char command[16];
        int a = 0, b = 0;
        const int n = sscanf(line, "%15s %d %d", command, &a, &b);
        if (n == 3 && (strcmp(command, "move") == 0 || strcmp(command, "glide") == 0)) {
            if (strcmp(command, "glide") == 0) {
                for (int step = 2; step >= 1; --step) {
                    MoveTo(pointer, (unsigned)(a > step ? a - step : 0), (unsigned)b, width,
                           height);
                    wl_display_roundtrip(display);
                    struct timespec pause = {0, 20 * 1000 * 1000};
                    nanosleep(&pause, NULL);
                }
            }
            MoveTo(pointer, (unsigned)a, (unsigned)b, width, height);
        } else if (n == 2 && (strcmp(command, "down") == 0 || strcmp(command, "up") == 0)) {
            zwlr_virtual_pointer_v1_button(pointer, Now(), (uint32_t)a,
                                           strcmp(command, "down") == 0 ? 1 : 0);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            printf("error: %s", line);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        printf("ok\n");
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
