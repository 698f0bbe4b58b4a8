#!/usr/bin/env python3
"""A file index of the test's own on the session bus: an in-memory Nepomuk store holding the files named on
standard input (one JSON object a line: "path", or "pathHex" for its bytes in hex, optional "accessed" as seconds
since the epoch), exported by
TrackerEndpointDBus under the name the desktop's file miner owns. Prints "ready" once the name is taken; ends when
standard input closes or on SIGTERM."""

import json
import signal
import sys

import gi

gi.require_version("Tracker", "3.0")
from gi.repository import Gio, GLib, Tracker  # noqa: E402

MINER_NAME = "org.freedesktop.Tracker3.Miner.Files"


def main():
    store = Tracker.SparqlConnection.new(Tracker.SparqlConnectionFlags.NONE, None,
                                         Tracker.sparql_get_ontology_nepomuk(), None)
    for number, line in enumerate(sys.stdin):
        if not line.strip():
            break
        entry = json.loads(line)
        path = bytes.fromhex(entry["pathHex"]) if "pathHex" in entry else entry["path"].encode("utf-8", "surrogateescape")
        resource = Tracker.Resource.new("urn:quayline-test:file:%d" % number)
        resource.set_uri("rdf:type", "nfo:FileDataObject")
        resource.set_uri("nie:url", Gio.File.new_for_path(path).get_uri())
        resource.set_string("nfo:fileName", entry.get("name", path.rsplit(b"/", 1)[-1].decode("utf-8", "replace")))
        if "accessed" in entry:
            resource.set_datetime("nfo:fileLastAccessed",
                                  GLib.DateTime.new_from_unix_utc(int(entry["accessed"])))
        store.update_resource("tracker:FileSystem", resource, None)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    endpoint = Tracker.EndpointDBus.new(store, bus, None, None)  # noqa: F841 (exports while it lives)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, MINER_NAME, Gio.BusNameOwnerFlags.NONE, acquired, lambda *_: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, lambda *_: loop.quit() or False)
    loop.run()


if __name__ == "__main__":
    main()
