#!/usr/bin/env python3
"""Writes the help pages (keyword.htm) and help tips (keyword.rtf) from the
one source help/pages.txt, so page and tip never disagree. Run from the
repository's top folder: python3 help/make_help.py

Source markup, one topic per block opened by "@@ keyword":
  "# Title"              the title (first line of the block)
  "## Heading"           a heading
  "- item"               a list item
  blank line             ends a paragraph
  [[keyword]] or [[keyword|text]]   a link to another topic (the tip shows
                         the text, or the other topic's title)
  `code`                 a command or file name
Files are 8-bit (Latin-1) text with CR LF line ends."""
import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LINK = re.compile(r"\[\[([a-z0-9_]+)(?:\|([^\]]+))?\]\]")
CODE = re.compile(r"`([^`]+)`")


def read_topics(path):
    topics = {}
    order = []
    current = None
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("@@ "):
                current = line[3:].strip()
                if current in topics:
                    sys.exit("make_help: topic %s twice" % current)
                topics[current] = []
                order.append(current)
            elif current is not None:
                topics[current].append(line)
    return topics, order


def blocks(lines):
    """(kind, text) items: title, heading, item, para."""
    out = []
    para = []

    def flush():
        if para:
            out.append(("para", " ".join(para)))
            para.clear()

    for line in lines:
        s = line.strip()
        if not s:
            flush()
        elif s.startswith("## "):
            flush()
            out.append(("heading", s[3:]))
        elif s.startswith("# "):
            flush()
            out.append(("title", s[2:]))
        elif s.startswith("- "):
            flush()
            out.append(("item", s[2:]))
        elif re.match(r"^\d+\. ", s):
            flush()
            out.append(("step", s))
        else:
            para.append(s)
    flush()
    return out


def title_of(topics, kw):
    for kind, text in blocks(topics[kw]):
        if kind == "title":
            return text
    sys.exit("make_help: topic %s has no title" % kw)


def check_links(topics):
    for kw, lines in topics.items():
        for m in LINK.finditer("\n".join(lines)):
            if m.group(1) not in topics:
                sys.exit("make_help: %s links to unknown topic %s" % (kw, m.group(1)))


# ---------------------------------------------------------------- HTML

STYLE = ("body{font-family:Arial,Helvetica,sans-serif;font-size:10pt;margin:12px;}"
         "h1{font-size:14pt;color:#000080;}h2{font-size:11pt;color:#000080;margin-bottom:2px;}"
         "code{font-family:'Courier New',monospace;}p.foot{font-size:8pt;color:#808080;}")


def html_inline(topics, text):
    out = []
    pos = 0
    for m in LINK.finditer(text):
        out.append(html_code(text[pos:m.start()]))
        label = m.group(2) or title_of(topics, m.group(1))
        out.append('<a href="%s.htm">%s</a>' % (m.group(1), html.escape(label)))
        pos = m.end()
    out.append(html_code(text[pos:]))
    return "".join(out)


def html_code(text):
    parts = CODE.split(text)
    return "".join(html.escape(p) if i % 2 == 0 else "<code>%s</code>" % html.escape(p)
                   for i, p in enumerate(parts))


def to_html(topics, kw):
    title = title_of(topics, kw)
    body = []
    open_list = None
    for kind, text in blocks(topics[kw]):
        want = "ul" if kind == "item" else "ol" if kind == "step" else None
        if open_list and open_list != want:
            body.append("</%s>" % open_list)
            open_list = None
        if want and not open_list:
            body.append("<%s>" % want)
            open_list = want
        if kind == "title":
            body.append("<h1>%s</h1>" % html_inline(topics, text))
        elif kind == "heading":
            body.append("<h2>%s</h2>" % html_inline(topics, text))
        elif kind == "item":
            body.append("<li>%s</li>" % html_inline(topics, text))
        elif kind == "step":
            body.append("<li>%s</li>" % html_inline(topics, re.sub(r"^\d+\. ", "", text)))
        else:
            body.append("<p>%s</p>" % html_inline(topics, text))
    if open_list:
        body.append("</%s>" % open_list)
    if kw not in ("contents", "index"):
        body.append('<p class="foot"><a href="contents.htm">marvik-ng help</a> | <a href="index.htm">Index</a></p>')
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"iso-8859-1\">\n<title>%s</title>\n"
            "<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
            % (html.escape(title), STYLE, "\n".join(body)))


# ---------------------------------------------------------------- RTF


def rtf_escape(text):
    out = []
    for ch in text:
        o = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif o > 126:
            out.append("\\'%02x" % o)
        else:
            out.append(ch)
    return "".join(out)


def rtf_inline(topics, text):
    text = LINK.sub(lambda m: m.group(2) or title_of(topics, m.group(1)), text)
    parts = CODE.split(text)
    return "".join(rtf_escape(p) if i % 2 == 0 else "{\\f1 %s}" % rtf_escape(p) for i, p in enumerate(parts))


def to_rtf(topics, kw):
    out = ["{\\rtf1\\ansi\\ansicpg1252\\deff0",
           "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}",
           "{\\colortbl;\\red0\\green0\\blue128;}",
           "\\pard\\plain\\f0\\fs20"]
    first = True
    for kind, text in blocks(topics[kw]):
        t = rtf_inline(topics, text)
        if kind == "title":
            out.append("{\\b\\fs24\\cf1 %s}\\par" % t)
        elif kind == "heading":
            out.append("\\par{\\b\\cf1 %s}\\par" % t)
        elif kind == "item":
            out.append("\\bullet  %s\\par" % t)
        elif kind == "step":
            out.append("%s\\par" % t)
        else:
            out.append(("" if first else "\\par ") + "%s\\par" % t)
        first = kind in ("title", "heading")
    out.append("}")
    return "\r\n".join(out) + "\r\n"


def write(path, text):
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("latin-1")
    with open(path, "wb") as f:
        f.write(data)


def main():
    topics, order = read_topics(os.path.join(HERE, "pages.txt"))
    check_links(topics)
    keep = set()
    for kw in order:
        write(os.path.join(HERE, kw + ".htm"), to_html(topics, kw))
        write(os.path.join(HERE, kw + ".rtf"), to_rtf(topics, kw))
        keep.update({kw + ".htm", kw + ".rtf"})
    for name in os.listdir(HERE):
        if name.endswith((".htm", ".rtf")) and name not in keep:
            os.remove(os.path.join(HERE, name))


if __name__ == "__main__":
    main()
