#!/usr/bin/env python3
"""What neither a site, a name nor a passer-by may do with the program.

Usage: security_test.py PROGRAM
"""
import array
import fcntl
import gzip
import http.client
import json
import os
import pathlib
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import termios
import time
import urllib.parse

PROGRAM = os.path.abspath(sys.argv[1])
PASSWORD = "pa55-w0rd"
# Terminals, spreadsheets, markup and shells would make something of these names.
NAMES = ["\x1b]0;title\x07\x1b[31m.htm", "\u202egpj.htm", "=1+1.htm", "-n.htm", "<script>alert(1)<script>.htm",
         "$(touch made) `touch made`.htm", "'\"; touch made;.htm", "a\nb.htm", "\u009b31m.htm"]


def expect(what, seen, wanted):
    assert seen == wanted, f"{what}:\n  {seen}\n  {wanted}"


class Place:
    """A folder with a site, a database and a home of its own."""

    def __init__(self, top):
        self.top = pathlib.Path(top).resolve()
        self.site, self.db = self.top / "site", self.top / "home/data/zvrsit"
        self.site.mkdir()
        (self.top / "tmp").mkdir()
        self.environment = os.environ | {"HOME": str(self.top / "home"), "XDG_DATA_HOME": str(self.top / "home/data"),
                                         "TMPDIR": str(self.top / "tmp")}

    def write(self, name, text):
        path = self.top / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        return path

    def run(self, *words, codes=(0,), text="", **how):
        done = subprocess.run([PROGRAM, *words], input=text.encode(), capture_output=True, cwd=self.top,
                              env=self.environment, **how)
        assert done.returncode in codes, (words, done)
        return done

    def build(self, name="demo"):
        self.run("add", name, self.site, "--top", self.site / "index.htm")
        self.run("rebuild", name)

    def all(self):
        return {path: path.lstat() for path in self.top.rglob("*")}


def every_command(place):
    """Runs all that make, change or show something; gives all that is printed."""
    out = []

    def run(*words, **how):
        done = place.run(*words, codes=(0, 1, 2), **how)
        assert PASSWORD.encode() not in done.stdout + done.stderr, done
        out.append(done.stdout + done.stderr)

    page = place.site / "index.htm"
    place.build()
    place.run("add", "classic", place.site, "--rules", "classic")
    place.run("rebuild", "classic", codes=(0, 1))
    for command in ("links", "files", "urls", "broken", "report", "graph", "export"):
        run(command, "classic", *(["--to", "jsonl"] if command == "export" else []))
    run("server", "set", "home", "--host", "h", "--password", text=PASSWORD + "\n")
    for words in (("server", "show", "home"), ("server", "list"), ("site", "set", "demo", "--server", "home"),
                  ("site", "show", "demo"), ("rebuild", "demo", "--diff"), ("update", "demo"), ("sites",),
                  ("save", "demo", page), ("files", "demo"), ("urls", "demo"), ("links", "demo"), ("unused", "demo"),
                  ("family", "demo"), ("graph", "demo", "--all-files"), ("graph", "demo", "--svg"),
                  ("graph", "demo", "--to", "json"), ("graph", "demo", "--to", "graphml"), ("verify", "demo"),
                  ("urls", "demo", "--check", "--offline"), ("check", "other", "--external", "--offline"),
                  ("export", "demo", "--to", "jsonl"), ("report", "demo"), ("fix", "demo", "--wrong-case", "--dry-run"),
                  ("mv", "demo", page, place.site / "moved.htm"), ("mv", "demo", place.site / "moved.htm", page),
                  ("site", "rename", "demo", "other"), ("site", "rename", "other", "demo"), ("nosuch",),
                  ("legacy", "add", "old", place.site), ("legacy", "rebuild", "old"), ("legacy", "links", "old"),
                  ("legacy", "broken", "old"), ("legacy", "import", "old")):
        run(*words)
        if words[0] in ("files", "urls", "links", "unused", "site", "server", "update", "family"):
            run(*words, "--format", "json")
    for form in ("text", "json", "jsonl", "csv", "junit", "sarif", "github", "markdown"):
        run("check", place.site, "--format", form, "--all")
        run("broken", "demo", "--format", form)
        out = [part for part in out if form != "csv" or not part.startswith(b"rule,severity")]
    for form in ("sqlite", "csv"):
        run("export", "demo", "--to", form, "-o", place.top / f"out.{form}")
    for path in [place.top / "out.sqlite", *(place.top / "out.csv").iterdir()]:
        assert PASSWORD.encode() not in path.read_bytes(), path
    return b"\n".join(out)


def check_what_is_made(place):
    """Files and folders of the database are the user's alone, whatever the mask; passwords and control
    characters are in no output."""
    place.write("other/index.htm", '<a href="http://127.0.0.1:9/">x</a>')
    links = "".join(f'<a href="{urllib.parse.quote(name)}">x</a><a href="{urllib.parse.quote("no" + name)}">x</a>'
                    for name in NAMES)
    place.write("site/index.htm", f'<title>T\x1b[31m</title><a href="https://ann:{PASSWORD}@example.org/">x</a>{links}')
    for name in NAMES:
        place.write("site/" + name, '<a href="nowhere\x1b[2J">x</a><a href="&#27;&#155;">x</a>')
    before = os.umask(0)
    out = every_command(place)
    os.umask(before)
    assert PASSWORD.encode() not in out
    # Tables for other programs hold names as they are.
    for bad in (b"\x1b", b"\x07", "\u009b".encode(), "\u202e".encode()):
        lines = [line for line in out.split(b"\n") if bad in line]
        expect("control characters", lines[:3], [])
    for path, status in place.all().items():
        if place.db in (path, *path.parents) or path == place.db.parent:
            wanted = 0o700 if stat.S_ISDIR(status.st_mode) else 0o600
            expect(path, oct(stat.S_IMODE(status.st_mode)), oct(wanted))
    expect("temporary files", list((place.top / "tmp").iterdir()), [])
    expect("run by a name", list(place.top.rglob("made")), [])


def check_passwords(place):
    """No option takes one as its value, and no core has one."""
    place.build()
    for words in (["--password=" + PASSWORD], ["--firewall-password=" + PASSWORD], ["--password", PASSWORD]):
        done = place.run("server", "set", "home", *words, codes=(2,))
    place.run("add", "x", place.site, "--base-url", f"https://ann:{PASSWORD}@h/", codes=(2,))

    def dumps(command):
        limit = lambda: resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   cwd=place.top / "tmp", env=place.environment, preexec_fn=limit)
        process.stdin.write(PASSWORD.encode())
        process.stdin.flush()
        unread = array.array("i", [1])
        while unread[0] > 0:
            fcntl.ioctl(process.stdin, termios.FIONREAD, unread)
            time.sleep(0.01)
        os.kill(process.pid, signal.SIGABRT)
        _, status = os.waitpid(process.pid, 0)
        process.returncode = 0
        return os.WCOREDUMP(status)
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    if hard == resource.RLIM_INFINITY and dumps(["cat"]):
        expect("a core", dumps([PROGRAM, "server", "set", "home", "--password"]), False)


def check_names(place):
    """The name of a site makes, changes and removes nothing outside of the database."""
    place.build()
    place.write("home/data/outside/UR", "x")
    before = {path: s.st_mtime_ns for path, s in place.all().items() if place.db not in (path, *path.parents)}
    for name in ("..", ".", "", "../outside", "..\\outside", "/" + str(place.top / "abs"), "a/b", "a\\b", "con", "nul.txt",
                 "a:b", "x ", "x.", "a\nb", "demo/../../outside"):
        for words in (("add", name, place.site), ("site", "rename", "demo", name), ("site", "delete", name),
                      ("rebuild", name), ("links", name), ("dump", name), ("site", "set", name),
                      ("legacy", "add", name, place.site), ("legacy", "rebuild", name), ("legacy", "import", name),
                      ("graph", name), ("serve", name)):
            place.run(*words, codes=(2, 3, 4))
    after = {path: s.st_mtime_ns for path, s in place.all().items() if place.db not in (path, *path.parents)}
    expect("outside of the database", after, before)


def check_links_out(place):
    """What symbolic links of a site lead out to is neither changed nor removed, nor given to a browser."""
    outside = place.write("outside/page.htm", '<p id="i"><a href="INDEX.htm">x</a><a href="two.htm">x</a>')
    place.write("outside/deep/index.htm", '<a href="Index.htm">x</a>')
    place.write("site/index.htm", '<a href="page.htm#i">x</a><a href="deep/">x</a><a href="two.htm">x</a>')
    place.write("site/two.htm", "")
    place.write("site/.git/config", "outside")
    (place.site / "page.htm").symlink_to(outside)
    (place.site / "deep").symlink_to(place.top / "outside/deep")
    (place.site / "config.htm").symlink_to(place.site / ".git/config")
    place.build()
    before = [path.read_text() for path in (outside, place.top / "outside/deep/index.htm")]
    for words, code in ((("fix", "demo", "--wrong-case"), 1), (("rename-id", "demo", place.site / "page.htm", "i", "j"), 1),
                        (("mv", "demo", place.site / "two.htm", place.site / "three.htm"), 1),
                        (("mv", "demo", place.site / "deep/index.htm", place.site / "in.htm"), 2),
                        (("mv", "demo", place.site / "three.htm", place.site / "deep/x.htm"), 2),
                        (("rm", "demo", place.site / "deep/index.htm", "--links-to", place.site / "index.htm"), 2)):
        done = place.run(*words, codes=(code,))
        assert b"outside of the site" in done.stderr, (words, done)
    expect("outside", [path.read_text() for path in (outside, place.top / "outside/deep/index.htm")], before)
    expect("files outside", sorted(os.listdir(place.top / "outside")), ["deep", "page.htm"])
    for follow, status in ((), 404), (("--follow",), 200):
        server = subprocess.Popen([PROGRAM, "serve", "demo", *follow], stdout=subprocess.PIPE, env=place.environment)
        given = [asked(server, name) for name in ("/page.htm", "/index.htm", "/config.htm")]
        server.kill()
        server.communicate()
        expect(f"served {follow}", given, [status, 200, 404])


def asked(server, name):
    """The status of a file of the site that is served."""
    if not hasattr(server, "way"):
        view = urllib.parse.urlsplit(server.stdout.readline().decode().strip())
        data = fetch(view.port, view.path + "data")[1]
        server.way = urllib.parse.urlsplit(json.loads(gzip.decompress(data))["siteAddress"])
        server.cookie = fetch(server.way.port, server.way.path + "/")[0].headers["Set-Cookie"].split(";")[0]
    return fetch(server.way.port, name, Cookie=server.cookie)[0].status


def fetch(port, path, **headers):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
    connection.request("GET", path, headers=headers)
    answer = connection.getresponse()
    return answer, answer.read()


def check_configuration(place):
    """One that comes with a site cannot have the user's passwords sent, or the user's network asked."""
    place.write("site/index.htm", "")
    for line in ('netrc = "/etc/passwd"', "private-network = true", 'ca-file = "own.pem"'):
        config = place.write("site/zvrsit.toml", "[external]\noffline = true\ncheck = true\n" + line)
        done = place.run("check", place.site, codes=(2,))
        assert b"--config" in done.stderr, done
        if "netrc" not in line and "pem" not in line:
            place.run("check", place.site, "--config", config)
        place.run("check", place.site, "--no-config")


def check_places(place):
    """A file that somebody has laid where an output is prepared is not written to."""
    place.build()
    victim = place.write("victim", "mine")
    for words in (("report", "demo", "-o", "out"), ("export", "demo", "--to", "sqlite", "-o", "out")):
        (place.top / "out.new").symlink_to(victim)
        place.run(*words)
        expect("the file of another", victim.read_text(), "mine")
        (place.top / "out").unlink()


for check in (check_what_is_made, check_passwords, check_names, check_links_out, check_configuration, check_places):
    with tempfile.TemporaryDirectory() as top:
        place = Place(top)
        place.write("site/index.htm", "")
        check(place)
