#!/usr/bin/python3
# A stand-in for a desktop's screen stream: a GStreamer producer on PipeWire
# that shows one colour and changes it on demand.
#
#   screen_stream.py <width> <height> <colour-file> <ready-file> [rate]
#
# The stream is a PipeWire node named "tintwell-test-screen", BGRx at the
# rate (frames a second, 10 unless given: a busy test machine filling large
# frames faster than that has seen the sink crash on a buffer it never got). The colour (0xRRGGBB, as text) is read from the colour
# file whenever it changes ("stop" ends the stream and the producer); the
# ready file gets the node's id once it runs.
import json
import os
import subprocess
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import GLib, Gst  # noqa: E402

NODE_NAME = "tintwell-test-screen"


def node_id():
    dump = subprocess.run(["pw-dump"], capture_output=True, text=True, check=False).stdout
    try:
        objects = json.loads(dump or "[]")
    except ValueError:
        return None
    for o in objects:
        props = (o.get("info") or {}).get("props") or {}
        if o.get("type", "").endswith(":Node") and props.get("node.name") == NODE_NAME:
            return o["id"]
    return None


def main():
    width, height, colour_file, ready_file = sys.argv[1:5]
    rate = int(sys.argv[5]) if len(sys.argv) > 5 else 10
    Gst.init(None)
    pipeline = Gst.parse_launch(
        "videotestsrc name=source is-live=true pattern=solid-color foreground-color=0xff000000 "
        "! video/x-raw,format=BGRx,width=%s,height=%s,framerate=%d/1 "
        "! pipewiresink mode=provide stream-properties=\"props,node.name=%s,"
        "media.class=Video/Source\"" % (width, height, rate, NODE_NAME))
    source = pipeline.get_by_name("source")
    pipeline.set_state(Gst.State.PLAYING)
    state = {"colour": None, "ready": False}

    def poll():
        try:
            with open(colour_file) as f:
                text = f.read().strip()
        except OSError:
            text = ""
        if text == "stop":
            pipeline.set_state(Gst.State.NULL)
            loop.quit()
            return False
        if text and text != state["colour"]:
            state["colour"] = text
            source.set_property("foreground-color", 0xFF000000 | int(text, 16))
        if not state["ready"]:
            found = node_id()
            if found is not None:
                state["ready"] = True
                with open(ready_file + ".part", "w") as f:
                    f.write("%d\n" % found)
                os.rename(ready_file + ".part", ready_file)
        return True

    loop = GLib.MainLoop()
    GLib.timeout_add(50, poll)
    loop.run()


if __name__ == "__main__":
    main()
