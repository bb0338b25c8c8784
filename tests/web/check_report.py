#!/usr/bin/env python3
"""Holds the data of reports against what the program answers to questions, and against the pages.

Usage: check_report.py PROGRAM EXAMPLE-SITE
"""
import base64
import gzip
import hashlib
import html.parser
import http.server
import json
import os
import pathlib
import re
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse
from collections import Counter

sys.dont_write_bytecode = True
from reports import Sites, expect

PROGRAM, EXAMPLE = sys.argv[1:3]
KANJI = "\u8868"
# Pages by name: text and encoding.
PAGES = {
    "index.html": ('<title>A&lt;/script>&lt;!-- \\</title>\n<a href="b.html">b</a>\t<a href="gone.html">\r\n'
                   '\t\t<a href=//u:secret@x.example/>\U0001f600</a><a href="Wrong.html">\u202e</a> \x01 <a href="no.html">\n'
                   '<a href="https://ann:secret@example.org/a?b@c"><a href="moved.html#x"><img src="-pict.png">\n'
                   '<img src="i.png"><img src=i.png><link rel=stylesheet href="s.css"><iframe src="b.html"></iframe>\n'
                   '<img srcset="large.png 2x"><script src="s.js"></script>\n'
                   '<video poster=still.png><source src=film.mp4><source src=film.webm><track src=film.vtt></video>', "utf-8"),
    "b.html": ('<title>B</title><a href="#instal"><a href="index.html">\n<a href="c.html#instal"><a href="c.html#wron">', "utf-8"),
    "c.html": ('<meta charset=windows-1252><p id=install><p id=wrong>caf\u00e9 na\u00efve \u00e9<a href="caf\u00e9.gone">'
               '<a href="c.html#instal"><img src="chartA.png"><img src="chartB.png">'
              '<img src="v.png">', "cp1252"),
    "sixteen.html": (f"\ufeff\n{KANJI}<a href='{KANJI}.html'>" + "\u00e4" * 300, "utf-16-le"),
    "long.html": ("\u00e9" * 500 + '<a href="far.html">' + "\u00e4" * 2000 + '<a href=far.html>' + "\u00e4" * 2000
                  + '<a href=alone.html>' + "\u00e4" * 2000, "utf-8"),
    "sub/moved.html": ("<p id=x>", "utf-8"),
    "wrong.html": ("", "utf-8"),
    "<img src=x onerror=alert(1)>.html": ('<p id="a&quot;b"><p id="a&quot;b"><a href="a&amp;b.html">', "utf-8"),
}
FILES = {b"-pic.png": b"12345", b"sub/-pic.png": b"another", b"chart.png": b"", b"w.png": b"", b"i.png": b"123", b"large.png": b"x" * 99, b"s.js": b"1",
         b"still.png": b"1234567", b"film.mp4": b"m" * 50, b"film.webm": b"w" * 40, b"film.vtt": b"WEBVTT",
         b"f.woff": b"f" * 20, b"f.woff2": b"f" * 10, b"g.ttf": b"g" * 30, b"g.eot": b"g",
         b"s.css": b"@import 't.css'; a { background: url( 'none.png' ) }", b"t.css": b"b { background: url(i.png) } @font-face { src: url(f.eot), url(f.woff), url(f.woff2), url(f.otf) }"
                    b"@font-face { src: url(g.eot), url(g.ttf) }",
         b"caf\xe9.html": b'<a href="gone.html">'}


def write(folder, pages):
    for name, (text, encoding) in pages.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.encode(encoding))


def data_of(page):
    packed = re.search(rb'<script type="application/octet-stream" id="data">([^<]*)</script>', page)[1]
    return json.loads(gzip.decompress(base64.b64decode(packed)))


def names_of(data):
    """The files as the program names them."""
    folders = []
    for name, parent in zip(data["folders"]["name"], data["folders"]["parent"]):
        folders.append("" if parent < 0 else folders[parent] + name + "/")
    return [(folders[folder] if folder >= 0 else "") + name
            for folder, name in zip(data["files"]["folder"], data["files"]["name"])]


def links_of(data):
    """How often each file has each target."""
    names = names_of(data) + data["urls"]["text"]
    links, at = Counter(), 0
    for source, count in enumerate(data["links"]["count"]):
        target = 0
        for i in range(at, at + count):
            target += data["links"]["target"][i]
            links[names[source], names[target]] += data["links"]["times"][i]
        at += count
    return links


def check_answers(sites, name, folder, data):
    """The data against the answers of other commands."""
    check = sites.answer("check", folder, code=1)
    for key, value in data["totals"].items():
        expect(key, value, check[key])
    names = names_of(data)
    findings = [{**{key: one[key] for key in ("rule", "severity", "message", "target")},
                 "suggestion": one["suggestion"] or None, "count": len(one["places"]),
                 "places": [{"file": names[place[0]], "line": place[1] or None, "column": place[2] or None,
                             "reference": place[3]} for place in one["places"]]} for one in data["findings"]]
    expect("findings", findings, check["findings"])
    kinds = [data["fileKinds"][kind] for kind in data["files"]["kind"]]
    there = {row["name"] for row in sites.answer("files", name) if row["exists"]}
    expect("files", {n for n, kind in zip(names, kinds) if kind not in ("missing", "outside")}, there)
    wanted = Counter()
    for row in sites.answer("links", name):
        wanted[row["from"], row["to"]] += row["count"]
    expect("links", links_of(data), wanted)
    expect("urls", sorted(data["urls"]["text"]), sorted(row["name"] for row in sites.answer("urls", name)))
    expect("unused", sorted(names[i] for i in data["unused"]),
           sorted(row["name"] for row in sites.answer("unused", name)))
    targets = names + data["urls"]["text"]
    for one in data["findings"]:
        if one["targetFile"] >= 0:
            assert one["target"].startswith(targets[one["targetFile"]]), one


def check_excerpts(folder, data):
    """What is shown of a line stands there, and the mark is where the reference is."""
    names = names_of(data)
    for one in data["findings"]:
        for file, line, column, reference, number in one["places"]:
            if not line:
                expect("a file has no line", number, -1)
                continue
            text, offset, length = data["excerpts"][number]
            name = names[file].replace("\\xE9", "\udce9")
            page = PAGES[name][0] if name in PAGES else FILES[os.fsencode(name)].decode()
            whole = page.lstrip("\ufeff").split("\n")[line - 1]
            units = text.encode("utf-16-le")
            marked = units[2 * offset:2 * (offset + length)].decode("utf-16-le")
            assert len(text) <= 240 and not re.search(r"[\x00-\x1f\x7f-\x9f\u202a-\u202e]", text), text
            assert whole[column - 1:].lstrip("url( '").startswith(marked), (one, text, marked)
            if reference and "&" not in marked:
                expect("marked", marked, reference)
            visible = re.sub(r"//[^/@]*@", lambda m: "//" + "*" * (len(m[0]) - 3) + "@", whole)
            visible = re.sub(r"[\x00-\x08\x0b-\x1f\u202e]", "\ufffd", visible).replace("\t", " ")
            assert text in visible.rstrip("\ufffd") or text in visible, (text, visible)


class Elements(html.parser.HTMLParser):
    def __init__(self, text):
        super().__init__()
        self.names = Counter()
        self.policy, self.texts, self.at = "", {}, None
        self.feed(text)

    def handle_starttag(self, tag, attributes):
        self.names[tag] += 1
        attributes = dict(attributes)
        self.at = attributes.get("id") or attributes.get("type") or tag
        self.policy = attributes.get("content", "") if attributes.get("http-equiv") else self.policy
        assert not {"style", "onload", "onerror"} & attributes.keys(), attributes

    def handle_endtag(self, tag):
        self.at = None

    def handle_data(self, text):
        if self.at:
            self.texts[self.at] = self.texts.get(self.at, "") + text


def check_markup(page):
    """One file, in which no text of the site is markup, and nothing but its own script runs."""
    assert b"secret" not in page
    elements = Elements(page.decode())
    expect("scripts", elements.names["script"], 3)
    for tag in ("img", "iframe", "link", "object", "form", "base"):
        expect(tag, elements.names[tag], 0)
    for text, directive in ((elements.texts["style"], "style-src"), (elements.texts["module"], "script-src")):
        digest = base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
        assert f"{directive} 'sha256-{digest}'" in elements.policy, elements.policy
    assert "default-src 'none'" in elements.policy and "unsafe" not in elements.policy
    summary = json.loads(elements.texts["summary"])
    data = data_of(page)
    expect("ids", [f["id"] for f in summary["findings"]], [f["id"] for f in data["findings"]])
    assert len({f["id"] for f in data["findings"]}) == len(data["findings"])
    return data


def check_site(sites, folder):
    report = sites.add("demo's", folder, "index.html")
    data = check_markup(report.read_bytes())
    assert "secret" not in json.dumps(data)
    check_answers(sites, "demo's", folder, data)
    check_excerpts(folder, data)
    names = names_of(data)
    expect("a name that is no UTF-8", "caf\\xE9.html" in names, True)
    expect("home", names[data["site"]["home"]], "index.html")
    files = {name: {key: data["files"][key][i] for key in data["files"]} for i, name in enumerate(names)}
    page = files["index.html"]
    loaded = ["index.html", "i.png", "s.css", "t.css", "s.js", "b.html", "still.png", "film.webm", "f.woff2", "g.ttf"]
    expect("weight", page["weight"], sum((folder / name).stat().st_size for name in loaded))
    expect("sounds and films", page["played"], (folder / "film.webm").stat().st_size)
    expect("requests", page["requests"], len(loaded) + 2)  # two that are not there
    expect("title", page["title"], "A</script><!-- \\")
    expect("size", files["i.png"]["size"], 3)
    expect("hosts", sorted(data["hosts"]), ["example.org", "x.example"])


def run_commands(sites, folder):
    """Every command that is offered does what it promises, also where other files have the same names."""
    bin_folder = sites.folder / "bin"
    bin_folder.mkdir()
    (bin_folder / "zvrsit").symlink_to(sites.program)
    environment = {**os.environ, "PATH": f"{bin_folder}:{os.environ['PATH']}"}
    report = sites.folder / "demo's.html"
    commands = {}
    for one in data_of(report.read_bytes())["findings"]:
        if one["command"]:
            commands.setdefault(one["command"], []).append(one["target"])
    words = sorted(shlex.split(command)[3] for command in commands)
    expect("commands", words, ["fix", "fix", "mv", "rename-id"])
    expect("where there is none", {t for ts in commands.values() for t in ts},
           {"Wrong.html", "moved.html", "-pict.png", "c.html#instal"})
    for command, targets in commands.items():
        subprocess.run(["sh", "-c", command], check=True, env=environment, cwd=folder / "sub", capture_output=True)
        answer = sites.answer("report", "demo's", "-o", report)
        since = data_of(report.read_bytes())["since"]
        assert set(targets) <= {one["target"] for one in since["mended"]}, (command, since)
        expect("mended", answer["mended"], len(since["mended"]))
        added = [data_of(report.read_bytes())["findings"][i] for i in since["added"]]
        expect(f"new after {command}", added, [])


def check_since(sites, folder):
    report = sites.folder / "demo's.html"
    old = sites.folder / "old.html"
    shutil.copy(report, old)
    before = data_of(report.read_bytes())
    (folder / "wrong.html").write_text("<a href=new.html>")
    (folder / "long.html").write_text("")
    sites.run("update", "demo's")
    sites.run("report", "demo's", "-o", report, "--rule", "duplicate-id=off")
    data = data_of(report.read_bytes())
    since = data["since"]
    expect("made", since["made"], before["made"])
    expect("totals", since["totals"], before["totals"])
    expect("new", [data["findings"][i]["target"] for i in since["added"]], ["new.html"])
    expect("mended", [one["target"] for one in since["mended"]], ["far.html", "alone.html"])
    # A rule that was off is no news either; nor is a report of another folder.
    sites.run("report", "demo's", "-o", report)
    expect("rule on again", [data_of(report.read_bytes())["since"][key] for key in ("added", "mended")], [[], []])
    sites.run("report", EXAMPLE, "-o", report)
    expect("another folder", data_of(report.read_bytes())["since"], None)
    sites.run("report", "demo's", "-o", report, "--since", old)
    expect("since", data_of(report.read_bytes())["since"]["made"], before["made"])
    sites.run("report", "demo's", "-o", report, "--since", folder / "none.html", code=4)
    sites.run("report", "demo's", "-o", report, "--since", folder / "index.html", code=2)


def check_places(sites, folder):
    """Where a report goes, and where not."""
    report = sites.folder / "demo's.html"
    before = (folder / "b.html").read_bytes()
    sites.run("report", "demo's", "-o", folder / "b.html", code=2)
    expect("a page stays", (folder / "b.html").read_bytes(), before)
    sites.run("report", "demo's", "-o", sites.folder, code=4)
    os.mkfifo(sites.folder / "pipe")
    sites.run("report", "demo's", "-o", sites.folder / "pipe", code=2)
    expect("a pipe stays", (sites.folder / "pipe").is_fifo(), True)
    old = report.read_bytes()

    def full():
        resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
    done = subprocess.run([PROGRAM, "--db", sites.folder / "db", "report", "demo's", "-o", report],
                          capture_output=True, preexec_fn=full, restore_signals=False)
    expect("a full disk", done.returncode, 4)
    expect("the old one stays", report.read_bytes(), old)
    expect("nothing is left", list(sites.folder.glob("*.new")), [])
    within = subprocess.run([PROGRAM, "--db", sites.folder / "db", "report", "demo's", "-o", folder / "new.report"],
                            capture_output=True, text=True)
    expect("a place in the site is told of", [within.returncode, "one of its pages" in within.stderr], [0, True])
    (folder / "new.report").unlink()
    for words in ([], ["-o", "-"]):
        check_markup(sites.run("report", "demo's", *words).encode())
    sites.run("report", "no such", "-o", report, code=2)


def check_states(sites, top):
    """Sites of which little is known."""
    empty = top / "empty"
    empty.mkdir()
    sites.run("report", empty, "-o", top / "none.html", code=4)
    (empty / "only.html").write_text("")
    sites.run("add", "empty", empty)
    report = sites.folder / "empty.html"
    done = subprocess.run([PROGRAM, "--db", sites.folder / "db", "report", "empty", "-o", report],
                          capture_output=True, text=True)
    expect("never rebuilt", [done.returncode, "zvrsit rebuild empty" in done.stderr, report.exists()], [3, True, False])
    sites.run("rebuild", "empty")
    data = data_of(sites.report("empty").read_bytes())
    expect("one page", [data["site"]["home"], data["totals"]["pages"], names_of(data)], [0, 1, ["only.html"]])
    expect("nothing", [data[key] for key in ("findings", "excerpts", "unused", "hosts")], [[], [], [], []])
    (empty / "only.html").write_text("changed")
    expect("stale", data_of(sites.report("empty").read_bytes())["stale"]["changed"], ["only.html"])
    # A folder that nothing knows leaves nothing behind.
    home = top / "home"
    home.mkdir()
    subprocess.run([PROGRAM, "report", EXAMPLE, "-o", top / "plain.html"], check=True, capture_output=True,
                   env={**os.environ, "HOME": str(home), "XDG_DATA_HOME": str(home / "data")})
    expect("nothing in the home folder", list(home.iterdir()), [])
    plain = data_of((top / "plain.html").read_bytes())
    expect("a folder has no commands", {one["command"] for one in plain["findings"]}, {""})
    expect("nor a name", plain["site"]["name"], "")
    (top / "zvrsit.toml").write_text('folder = "empty"')
    sites.run("site", "delete", "empty")
    for place in (top, empty):
        sites.run("report", "-o", top / "configured.html", cwd=place)
        expect("folder", data_of((top / "configured.html").read_bytes())["site"]["folder"], f"{empty}/")
    check = json.loads(subprocess.run([PROGRAM, "check", EXAMPLE, "--format", "json"], capture_output=True).stdout)
    expect("the findings of check", len(plain["findings"]), len(check["findings"]))


class Answers(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200 if "ok" in self.path else 404)
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_HEAD = do_GET

    def log_message(self, *_):
        pass


def check_external(sites, top):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answers)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = f"http://127.0.0.1:{server.server_port}"
    write(top / "linked", {"index.html": (f'<a href="{address}/ok"><a href="{address}/no"><a href="mailto:a@b">', "utf-8")})
    report = sites.add("linked", top / "linked", "index.html")
    expect("not asked", data_of(report.read_bytes())["urls"]["result"], ["", "", ""])
    sites.run("urls", "linked", "--check", "--private-network", code=1)
    server.shutdown()
    data = data_of(sites.report("linked").read_bytes())
    expect("kept", dict(zip(data["urls"]["text"], data["urls"]["result"])),
           {f"{address}/ok": "200", f"{address}/no": "answers 404 (not found)", "mailto:a@b": ""})
    expect("no findings of what was not asked for", data["findings"], [])
    sites.run("report", "linked", "--external", "--offline", "-o", report)
    data = data_of(report.read_bytes())
    expect("findings", [one["rule"] for one in data["findings"]], ["external-broken"])
    expect("no news, as it was not asked before", data["since"]["added"], [])


with tempfile.TemporaryDirectory() as top:
    top = pathlib.Path(top)
    folder = top / "a site"
    write(folder, PAGES)
    for name, content in FILES.items():
        path = os.path.join(os.fsencode(folder), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(content)
    sites = Sites(PROGRAM, top)
    check_site(sites, folder)
    run_commands(sites, folder)
    check_since(sites, folder)
    check_places(sites, folder)
    check_states(sites, top)
    check_external(sites, top)
