#!/usr/bin/env python3
"""Checks a site written by `vexilo-cli export html`.

site_check.py links CLI PROJECT
    exports the project into a temporary directory and checks that every href and src of
    every page names a file of the site and, with a #fragment, an id of that page.
site_check.py browser CLI PROJECT
    exports it and loads index.html and every file page in headless Chromium: each must come
    back as a DOM with its title and without console errors. Skipped (exit 77) without
    Chromium.
"""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

SKIPPED = 77


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.links = []  # (attribute, value)
        self.title = None
        self._in_title = False

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id":
                if value in self.ids:
                    self.links.append(("duplicate id", value))
                self.ids.add(value)
            elif name in ("href", "src") and value is not None:
                self.links.append((name, value))
        if tag == "title":
            self._in_title = True
            self.title = ""

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def parse(path):
    parser = PageParser()
    with open(path, encoding="utf-8") as page:
        parser.feed(page.read())
    return parser


def export(cli, project, out):
    run = subprocess.run([cli, "export", "html", "--output", out, project],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"export failed ({run.returncode}): {run.stderr}")


def broken_links(site):
    pages = {name: parse(os.path.join(site, name))
             for name in sorted(os.listdir(site)) if name.endswith(".html")}
    problems = []
    for name, page in pages.items():
        for attribute, value in page.links:
            if attribute == "duplicate id":
                problems.append(f"{name}: id {value!r} twice")
                continue
            target = urllib.parse.urlsplit(value)
            if target.scheme or target.netloc:
                problems.append(f"{name}: {attribute} {value!r} leaves the site")
                continue
            file = urllib.parse.unquote(target.path) or name
            if "/" in file or not os.path.isfile(os.path.join(site, file)):
                problems.append(f"{name}: {attribute} {value!r}: no file {file!r}")
                continue
            if target.fragment:
                anchor = urllib.parse.unquote(target.fragment)
                if file not in pages or anchor not in pages[file].ids:
                    problems.append(f"{name}: {attribute} {value!r}: no anchor {anchor!r}")
    return pages, problems


def check_links(cli, project):
    with tempfile.TemporaryDirectory() as site:
        export(cli, project, site)
        pages, problems = broken_links(site)
        links = sum(len(page.links) for page in pages.values())
        for problem in problems:
            print(problem)
        print(f"{len(pages)} pages, {links} links, {len(problems)} broken")
        return 1 if problems else 0


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def load(browser, page, profile):
    command = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={profile}", "--enable-logging=stderr",
               "--v=0"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    command += ["--dump-dom", "file://" + page]
    return subprocess.run(command, capture_output=True, text=True, timeout=120)


def console_errors(stderr):
    # Chromium logs a page's console messages as "CONSOLE" lines; its own start-up chatter
    # (D-Bus, GPU) is no fault of the page.
    return [line for line in stderr.splitlines()
            if "CONSOLE" in line or "Uncaught" in line or "Failed to load resource" in line]


def check_browser(cli, project):
    browser = chromium()
    if browser is None:
        print("Chromium not installed (Debian package chromium): browser test skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory() as site, tempfile.TemporaryDirectory() as profile:
        export(cli, project, site)
        names = ["index.html"] + sorted(n for n in os.listdir(site)
                                        if n.endswith(".html") and n[0].isdigit())
        failures = 0
        for name in names:
            path = os.path.join(site, name)
            expected = parse(path).title
            run = load(browser, path, profile)
            dom = parse_text(run.stdout)
            errors = console_errors(run.stderr)
            if run.returncode != 0 or dom.title != expected or errors:
                failures += 1
                print(f"{name}: exit {run.returncode}, title {dom.title!r} "
                      f"(expected {expected!r}), errors {errors}")
        print(f"{len(names)} pages loaded, {failures} failed")
        return 1 if failures else 0


def parse_text(text):
    parser = PageParser()
    parser.feed(text)
    return parser


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("links", "browser"):
        sys.exit(__doc__)
    mode, cli, project = sys.argv[1:]
    return (check_links if mode == "links" else check_browser)(cli, os.path.abspath(project))


if __name__ == "__main__":
    sys.exit(main())
