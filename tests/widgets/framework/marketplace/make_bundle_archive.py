#!/usr/bin/env python3
"""Writes a widget bundle's zip archive, good or hostile: make_bundle_archive.py KIND OUT FOLDER ID [VERSION].

The kind "folder" zips a built bundle, make_bundle_archive.py folder OUT FOLDER ID VERSION SOURCE, under FOLDER."""
import os
import plistlib
import stat
import sys
import zipfile

kind, out, folder, identifier = sys.argv[1:5]
version = sys.argv[5] if len(sys.argv) > 5 else '1'
info = plistlib.dumps({'CFBundleIdentifier': identifier, 'CFBundleName': 'Example',
                       'CFBundleExecutable': 'libexample.so', 'CFBundleVersion': version})


def add(archive, name, data, mode=0o644):
    entry = zipfile.ZipInfo(name)
    entry.external_attr = (stat.S_IFREG | mode) << 16
    entry.compress_type = zipfile.ZIP_DEFLATED
    archive.writestr(entry, data)


def add_link(archive, name, target):
    entry = zipfile.ZipInfo(name)
    entry.external_attr = (stat.S_IFLNK | 0o777) << 16
    archive.writestr(entry, target)


def add_folder(archive, top, source):
    for parent, folders, files in os.walk(source):
        folders.sort()
        for name in folders:
            path = os.path.join(parent, name)
            entry = zipfile.ZipInfo(top + os.path.relpath(path, source) + '/')
            entry.external_attr = (stat.S_IFDIR | 0o755) << 16
            archive.writestr(entry, b'')
        for name in sorted(files):
            path = os.path.join(parent, name)
            with open(path, 'rb') as f:
                add(archive, top + os.path.relpath(path, source), f.read(), stat.S_IMODE(os.stat(path).st_mode))


with zipfile.ZipFile(out, 'w') as archive:
    top = folder + '/'
    if kind == 'folder':
        folder_entry = zipfile.ZipInfo(top)
        folder_entry.external_attr = (stat.S_IFDIR | 0o755) << 16
        archive.writestr(folder_entry, b'')
        add_folder(archive, top, sys.argv[6])
        sys.exit(0)
    folder_entry = zipfile.ZipInfo(top)
    folder_entry.external_attr = (stat.S_IFDIR | 0o755) << 16
    archive.writestr(folder_entry, b'')
    add(archive, top + 'Contents/Info.plist', info)
    add(archive, top + 'Contents/Linux/libexample.so', b'not really code, version ' + version.encode(), 0o755)
    if kind == 'good':
        add(archive, top + 'Contents/Resources/readme.txt', b'hello', 0o666)
    elif kind == 'link':
        add_link(archive, top + 'Contents/Resources/passwd', '/etc/passwd')
    elif kind == 'dotdot':
        add(archive, '../x', b'escaped')
    elif kind == 'absolute':
        add(archive, sys.argv[6], b'escaped')
    elif kind == 'twoTops':
        add(archive, 'Other.bundle/Contents/Info.plist', info)
    elif kind == 'manyEntries':
        for index in range(10000):
            add(archive, top + 'Contents/Resources/%05d' % index, b'')
    elif kind == 'zeroGiB':
        entry = zipfile.ZipInfo(top + 'Contents/Resources/zeros')
        entry.compress_type = zipfile.ZIP_DEFLATED
        chunk = bytes(16 * 1024 * 1024)
        with archive.open(entry, 'w') as f:
            for _ in range(64):
                f.write(chunk)
    else:
        sys.exit('unknown kind ' + kind)
