#!/usr/bin/env python3
"""Fails on an #include that points upward: from a layer's file to a file of a layer that it does
not link, directly or through the layers below it.

Usage: check_includes.py <manifest> <source-root> <binary-root>

The manifest is written by the build (cmake/Layers.cmake): "target NAME", then its "links NAME"
and "file PATH" lines. A file that no target lists belongs to the target of its .cpp sibling, or
else to the one target that lists files in its folder; a file that still has no layer is an
error, so that a folder shared by several layers says where each of its files goes.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hh", ".cpp")


def read_manifest(path):
    links, owner = {}, {}
    target = None
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            kind, _, value = line.strip().partition(" ")
            if kind == "target":
                target = value
                links[target] = set()
            elif kind == "links":
                links[target].add(value)
            elif kind == "file":
                owner[os.path.normpath(value)] = target
    return links, owner


def closure(links):
    """Each target with every target it reaches through its links, itself included."""
    reached = {}
    for start in links:
        seen, stack = {start}, [start]
        while stack:
            for below in links.get(stack.pop(), ()):
                if below not in seen:
                    seen.add(below)
                    stack.append(below)
        reached[start] = seen
    return reached


class Layers:
    def __init__(self, owner, roots):
        self.owner = owner
        self.roots = roots
        self.folder_owners = {}
        for path, target in owner.items():
            self.folder_owners.setdefault(self.folder_key(path), set()).add(target)

    def folder_key(self, path):
        """The folder relative to its tree, so that sources and generated files share a key."""
        folder = os.path.dirname(path)
        for root in self.roots:
            if folder == root or folder.startswith(root + os.sep):
                return os.path.relpath(folder, root)
        return folder

    def layer_of(self, path):
        if path in self.owner:
            return self.owner[path]
        sibling = os.path.splitext(path)[0] + ".cpp"
        if sibling in self.owner:
            return self.owner[sibling]
        targets = self.folder_owners.get(self.folder_key(path), set())
        return next(iter(targets)) if len(targets) == 1 else None

    def resolve(self, includer, name):
        for base in [os.path.dirname(includer)] + self.roots:
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        return None


def files_to_check(owner, source_root):
    """Every listed file that exists, and every source file beside a listed one in the tree."""
    files = {path for path in owner if os.path.isfile(path)}
    folders = {os.path.dirname(path) for path in owner
               if path.startswith(source_root + os.sep)}
    for folder in folders:
        for name in os.listdir(folder):
            if name.endswith(SOURCE_SUFFIXES):
                files.add(os.path.join(folder, name))
    return sorted(files)


def shown(path, roots):
    for root in roots:
        if path.startswith(root + os.sep):
            return os.path.relpath(path, root)
    return path


def check(manifest, source_root, binary_root):
    links, owner = read_manifest(manifest)
    reached = closure(links)
    roots = [os.path.normpath(source_root), os.path.normpath(binary_root)]
    layers = Layers(owner, roots)
    problems = []
    for path in files_to_check(owner, roots[0]):
        layer = layers.layer_of(path)
        if layer is None:
            problems.append(f"{shown(path, roots)}: belongs to no layer; list it in its target")
            continue
        with open(path, encoding="utf-8", errors="replace") as stream:
            for number, line in enumerate(stream, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = layers.resolve(path, match.group(1))
                if included is None:
                    continue
                target = layers.layer_of(included)
                if target is not None and target not in reached[layer]:
                    problems.append(f"{shown(path, roots)}:{number}: {layer} includes "
                                    f"{shown(included, roots)} of {target}, a layer it does not link")
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    problems = check(*argv[1:])
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print("every include points to the same layer or one below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
