#!/usr/bin/python3
"""A window that exports its menu bar the way desktop apps do, for the menu-reading tests.

  MenuExporterApp.py dbusmenu|registrar|gtk RECORD_FILE READY_FILE

dbusmenu: com.canonical.dbusmenu (libdbusmenu) named by the window's _KDE_NET_WM_APPMENU_* properties.
registrar: the same menus without the properties, named by an AppMenu registrar that this process runs.
gtk: a GtkApplication whose menu bar GTK exports through org.gtk.Menus and org.gtk.Actions.

Menus: File > Save (Ctrl+S), a separator, Export > PDF, Print (disabled), a separator; Empty > a separator and a
disabled item. In gtk mode the window itself also runs Save on Ctrl+S and PDF on Ctrl+P. Every activation appends the command's title to RECORD_FILE. READY_FILE gets the window id once
the menus are exported. SIGUSR1 (dbusmenu) rebuilds the menus giving Save's id to Close.

  MenuExporterApp.py gtk-loop|gtk-wide|gtk-sections|gtk-rewrite|gtk-slow|dbusmenu-flood RECORD_FILE READY_FILE

Hostile exporters answering by hand: gtk-loop, one menu of four items whose every submenu is that same menu;
gtk-wide, 110 submenus of 110 items each; gtk-sections, a File of six levels of eight sections that each link
the next level; dbusmenu-flood, File with an item of File's own id holding one more
item, then 12,000 items; gtk-rewrite, a File whose submenu is in group 1, whose reply names File's own menu
again with other items; gtk-slow, six groups each a submenu of the one before, each answered after 1.5 s.
"""

import os

os.environ["NO_AT_BRIDGE"] = "1"

import signal  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
gi.require_version("Dbusmenu", "0.4")
from gi.repository import Dbusmenu, GdkX11, Gio, GLib, Gtk  # noqa: E402,F401

SAVE_ID = 10

mode, record_path, ready_path = sys.argv[1], sys.argv[2], sys.argv[3]


def record(title):
    with open(record_path, "a") as out:
        out.write(title + "\n")


def announce(window):
    with open(ready_path + ".part", "w") as out:
        out.write("%d\n" % window.get_window().get_xid())
    os.rename(ready_path + ".part", ready_path)


def dbusmenu_item(item_id, label, enabled=True):
    item = Dbusmenu.Menuitem.new_with_id(item_id)
    item.property_set(Dbusmenu.MENUITEM_PROP_LABEL, label)
    if not enabled:
        item.property_set_bool(Dbusmenu.MENUITEM_PROP_ENABLED, False)
    item.connect("item-activated", lambda _item, _time: record(label.replace("_", "")))
    return item


def dbusmenu_separator(item_id):
    item = Dbusmenu.Menuitem.new_with_id(item_id)
    item.property_set(Dbusmenu.MENUITEM_PROP_TYPE, Dbusmenu.CLIENT_TYPES_SEPARATOR)
    return item


def dbusmenu_submenu(item_id, label, children):
    menu = Dbusmenu.Menuitem.new_with_id(item_id)
    menu.property_set(Dbusmenu.MENUITEM_PROP_LABEL, label)
    menu.property_set(Dbusmenu.MENUITEM_PROP_CHILD_DISPLAY, Dbusmenu.MENUITEM_CHILD_DISPLAY_SUBMENU)
    for child in children:
        menu.child_append(child)
    return menu


def dbusmenu_root(rebuilt):
    root = Dbusmenu.Menuitem.new_with_id(0)
    if rebuilt:
        close = dbusmenu_item(SAVE_ID, "_Close")
        file_items = [close]
    else:
        save = dbusmenu_item(SAVE_ID, "_Save")
        save.property_set_variant(Dbusmenu.MENUITEM_PROP_SHORTCUT, GLib.Variant("aas", [["Control", "s"]]))
        file_items = [
            save,
            dbusmenu_separator(11),
            dbusmenu_submenu(12, "_Export", [dbusmenu_item(13, "PDF")]),
            dbusmenu_item(14, "Print", enabled=False),
            dbusmenu_separator(15),
        ]
    root.child_append(dbusmenu_submenu(1, "_File", file_items))
    root.child_append(dbusmenu_submenu(2, "Empty", [dbusmenu_separator(21), dbusmenu_item(22, "Nothing", False)]))
    return root


REGISTRAR_XML = """
<node>
  <interface name="com.canonical.AppMenu.Registrar">
    <method name="GetMenuForWindow">
      <arg type="u" name="windowId" direction="in"/>
      <arg type="s" name="service" direction="out"/>
      <arg type="o" name="menuObjectPath" direction="out"/>
    </method>
  </interface>
</node>
"""


def run_registrar(bus, window_id):
    """Answers for our own window only, as a registrar that knows no other."""
    def call(_connection, _sender, _path, _interface, _method, parameters, invocation):
        if parameters.unpack()[0] == window_id:
            invocation.return_value(GLib.Variant("(so)", (bus.get_unique_name(), "/MenuBar")))
        else:
            invocation.return_dbus_error("com.canonical.AppMenu.Registrar.Error.NoMenu", "no menu")

    info = Gio.DBusNodeInfo.new_for_xml(REGISTRAR_XML).interfaces[0]
    bus.register_object("/com/canonical/AppMenu/Registrar", info, call, None, None)
    owned = []
    Gio.bus_own_name_on_connection(bus, "com.canonical.AppMenu.Registrar", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: owned.append(True), None)
    while not owned:
        GLib.MainContext.default().iteration(True)


def run_dbusmenu(registrar):
    Gtk.init([])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    server = Dbusmenu.Server.new("/MenuBar")
    server.set_root(dbusmenu_root(False))

    def rebuild():
        server.set_root(dbusmenu_root(True))
        record("rebuilt")
        return GLib.SOURCE_CONTINUE

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, rebuild)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Gtk.main_quit() or GLib.SOURCE_REMOVE)
    window = Gtk.Window(title="Menu exporter")
    window.set_default_size(200, 120)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    xid = window.get_window().get_xid()
    if registrar:
        run_registrar(bus, xid)
    else:
        for name, value in (("_KDE_NET_WM_APPMENU_SERVICE_NAME", bus.get_unique_name()),
                            ("_KDE_NET_WM_APPMENU_OBJECT_PATH", "/MenuBar")):
            subprocess.run(["xprop", "-id", str(xid), "-f", name, "8s", "-set", name, value], check=True)
    announce(window)
    Gtk.main()


def run_gtk():
    app = Gtk.Application(application_id="org.example.MenuExporter%d" % os.getpid())

    def action(name, title, enabled=True):
        simple = Gio.SimpleAction.new(name, None)
        simple.set_enabled(enabled)
        simple.connect("activate", lambda _action, _parameter: record(title))
        app.add_action(simple)

    def item(label, action_name, accel=None):
        entry = Gio.MenuItem.new(label, action_name)
        if accel:
            entry.set_attribute_value("accel", GLib.Variant("s", accel))
        return entry

    def startup(_app):
        action("save", "Save")
        action("export-pdf", "PDF")
        action("print", "Print", enabled=False)
        action("nothing", "Nothing", enabled=False)
        app.set_accels_for_action("app.save", ["<Primary>s"])
        # Typed into the window only: the exported menu names no key for PDF.
        app.set_accels_for_action("app.export-pdf", ["<Primary>p"])
        file_menu = Gio.Menu()
        first = Gio.Menu()
        first.append_item(item("_Save", "app.save", "<Primary>s"))
        file_menu.append_section(None, first)
        second = Gio.Menu()
        export = Gio.Menu()
        export.append_item(item("PDF", "app.export-pdf"))
        second.append_submenu("_Export", export)
        second.append_item(item("Print", "app.print"))
        file_menu.append_section(None, second)
        empty = Gio.Menu()
        empty.append_item(item("Nothing", "app.nothing"))
        bar = Gio.Menu()
        bar.append_submenu("_File", file_menu)
        bar.append_submenu("Empty", empty)
        app.set_menubar(bar)

    def activate(_app):
        window = Gtk.ApplicationWindow(application=app, title="Menu exporter")
        window.set_show_menubar(False)
        window.set_default_size(200, 120)
        window.show_all()
        # GTK writes the _GTK_* properties as the window is realized and exports the menus meanwhile.
        GLib.idle_add(lambda: announce(window) or GLib.SOURCE_REMOVE)

    app.connect("startup", startup)
    app.connect("activate", activate)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: app.quit() or GLib.SOURCE_REMOVE)
    app.run([])


GTK_MENUS_XML = """
<node>
  <interface name="org.gtk.Menus">
    <method name="Start"><arg type="au" direction="in"/><arg type="a(uuaa{sv})" direction="out"/></method>
    <method name="End"><arg type="au" direction="in"/></method>
  </interface>
</node>
"""

DBUSMENU_XML = """
<node>
  <interface name="com.canonical.dbusmenu">
    <method name="GetLayout">
      <arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="as" direction="in"/>
      <arg type="u" direction="out"/><arg type="(ia{sv}av)" direction="out"/>
    </method>
  </interface>
</node>
"""


def gtk_graph_menus(wide):
    def item(label, submenu=None):
        entry = {"label": GLib.Variant("s", label)}
        if submenu is not None:
            entry[":submenu"] = GLib.Variant("(uu)", submenu)
        return entry

    if not wide:
        return [(0, 0, [item("Loop %d" % i, (0, 0)) for i in range(4)])]
    return [(0, 0, [item("Menu %d" % i, (0, 1)) for i in range(110)]),
            (0, 1, [item("Item %d" % i) for i in range(110)])]


def gtk_section_chain_menus():
    # File, then six levels of eight sections that each link the next level, then eight items: 8^6 paths.
    menus = [(0, 0, [{"label": GLib.Variant("s", "File"), ":submenu": GLib.Variant("(uu)", (0, 1))}])]
    for level in range(1, 7):
        menus.append((0, level, [{":section": GLib.Variant("(uu)", (0, level + 1))} for _ in range(8)]))
    menus.append((0, 7, [{"label": GLib.Variant("s", "Leaf %d" % i)} for i in range(8)]))
    return menus


def gtk_rewrite_menus(groups):
    def item(label, submenu=None):
        entry = {"label": GLib.Variant("s", label)}
        if submenu is not None:
            entry[":submenu"] = GLib.Variant("(uu)", submenu)
        return entry

    if 1 in groups:
        return [(1, 0, [item("Inner")]), (0, 1, [item("Replaced")])]
    return [(0, 0, [item("File", (0, 1))]), (0, 1, [item("Open", (1, 0)), item("After")])]


def gtk_slow_menus():
    # A chain of six groups, each a submenu of the one before: a reading asks for each in turn.
    menus = [(group, 0, [{"label": GLib.Variant("s", "Level %d" % group),
                          ":submenu": GLib.Variant("(uu)", (group + 1, 0))}]) for group in range(5)]
    return menus + [(5, 0, [{"label": GLib.Variant("s", "Leaf")}])]


def dbusmenu_flood_layout():
    def node(item_id, label, children=()):
        properties = {"label": GLib.Variant("s", label)}
        return GLib.Variant("(ia{sv}av)", (item_id, properties, list(children)))

    inner = node(1, "File again", [node(2, "Deeper")])
    items = [inner] + [node(100 + i, "Item %d" % i) for i in range(12000)]
    return GLib.Variant("(u(ia{sv}av))", (1, (0, {}, [node(1, "File", items)])))


def run_hostile(kind):
    Gtk.init([])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if kind == "dbusmenu-flood":
        xml, reply = DBUSMENU_XML, dbusmenu_flood_layout()
        names = ("_KDE_NET_WM_APPMENU_SERVICE_NAME", "_KDE_NET_WM_APPMENU_OBJECT_PATH")
    elif kind == "gtk-slow":
        xml, reply = GTK_MENUS_XML, None
        names = ("_GTK_UNIQUE_BUS_NAME", "_GTK_MENUBAR_OBJECT_PATH")
    else:
        menus = gtk_section_chain_menus() if kind == "gtk-sections" else gtk_graph_menus(kind == "gtk-wide")
        xml, reply = GTK_MENUS_XML, GLib.Variant("(a(uuaa{sv}))", (menus,))
        names = ("_GTK_UNIQUE_BUS_NAME", "_GTK_MENUBAR_OBJECT_PATH")

    def call(_connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "End":
            invocation.return_value(None)
        elif kind == "gtk-slow":
            menus = [menu for menu in gtk_slow_menus() if menu[0] in parameters.unpack()[0]]
            answer = GLib.Variant("(a(uuaa{sv}))", (menus,))
            GLib.timeout_add(1500, lambda: invocation.return_value(answer) or GLib.SOURCE_REMOVE)
        elif kind == "gtk-rewrite":
            invocation.return_value(GLib.Variant("(a(uuaa{sv}))", (gtk_rewrite_menus(parameters.unpack()[0]),)))
        else:
            invocation.return_value(reply)

    bus.register_object("/MenuBar", Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0], call, None, None)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Gtk.main_quit() or GLib.SOURCE_REMOVE)
    window = Gtk.Window(title="Hostile exporter")
    window.set_default_size(200, 120)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    xid = window.get_window().get_xid()
    for name, value in zip(names, (bus.get_unique_name(), "/MenuBar")):
        subprocess.run(["xprop", "-id", str(xid), "-f", name, "8s", "-set", name, value], check=True)
    announce(window)
    Gtk.main()


if mode in ("gtk-loop", "gtk-wide", "gtk-sections", "gtk-rewrite", "gtk-slow", "dbusmenu-flood"):
    run_hostile(mode)
elif mode in ("dbusmenu", "registrar"):
    run_dbusmenu(mode == "registrar")
else:
    run_gtk()
