#!/usr/bin/env python3
"""Alignment quality of vornUC7 on real translations: gettext catalogs give sentence pairs of known alignment.

  vornuc7_gold.py generate CATALOG.mo OUTDIR [--seed N] [--limit N] [--drop 0.03]
      writes OUTDIR/srce.txt and OUTDIR/trgt.txt (UTF-16LE with byte-order mark, CR LF, one paragraph of two to
      five messages per line, a few messages left out on one side), OUTDIR/gold.tsv (source TAB target of
      every pair that stays on both sides) and OUTDIR/orphans.txt (the sentences whose translation was left out)
  vornuc7_gold.py evaluate OUTDIR BITEXT.htm
      rows: a row is right when it is exactly one gold pair; row recall = right rows / gold pairs, row precision =
      right rows / rows with both cells filled. Links: each source sentence of a row with each target sentence
      of it; link recall = gold pairs among the links / gold pairs, link precision = gold links / all links
  vornuc7_gold.py run CATALOG.mo VORNUC7 [--seed N] [--limit N]
      generate into a temporary folder, run the program, evaluate
"""
import html
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

BOUNDARY = re.compile(r"[.!?\u2026][\"')\]\u00bb\u201d]*\s+[\"'(\[\u00ab\u201c]*[0-9A-Z\u00c0-\u00de]")
END = re.compile(r"[.!?][\"')\u00bb\u201d]?$")


def read_mo(path):
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    _, count, orig, trans = struct.unpack(order + "4I", data[4:20])
    pairs = []
    for k in range(count):
        olen, ooff = struct.unpack(order + "2I", data[orig + 8 * k: orig + 8 * k + 8])
        tlen, toff = struct.unpack(order + "2I", data[trans + 8 * k: trans + 8 * k + 8])
        msgid = data[ooff: ooff + olen]
        msgstr = data[toff: toff + tlen]
        if not msgid or b"\0" in msgid or b"\x04" in msgid or b"\0" in msgstr:
            continue  # header, plural forms, contexts
        try:
            pairs.append((msgid.decode("utf-8"), msgstr.decode("utf-8")))
        except UnicodeDecodeError:
            continue
    return pairs


def one_sentence(text):
    if not (20 <= len(text) <= 250) or "\n" in text or "\t" in text or "\r" in text:
        return False
    if not text[0].isupper() or not END.search(text):
        return False
    return BOUNDARY.search(text) is None


def generate(catalog, outdir, seed=1, limit=None, drop=0.03):
    rng = random.Random(seed)
    pairs = [(s.strip(), t.strip()) for s, t in read_mo(catalog)]
    pairs = [(s, t) for s, t in pairs if one_sentence(s) and one_sentence(t)]
    seen = set()
    unique = []
    for s, t in pairs:  # a sentence seen twice would make the gold ambiguous
        if s in seen or t in seen:
            continue
        seen.update((s, t))
        unique.append((s, t))
    if limit:
        unique = unique[:limit]
    src_pars, trg_pars, gold, orphans = [], [], [], []
    k = 0
    while k < len(unique):
        n = rng.randint(2, 5)
        group = unique[k: k + n]
        k += n
        src, trg = [], []
        for s, t in group:
            r = rng.random()
            if r < drop / 2:
                trg.append(t)  # the source side lacks this message
            elif r < drop:
                src.append(s)  # the target side lacks it
            else:
                src.append(s)
                trg.append(t)
                gold.append((s, t))
        if src:
            src_pars.append(" ".join(src))
        for s, t in group:
            if (s, t) not in gold:
                orphans.append(s if s in src else t)
        if trg:
            trg_pars.append(" ".join(trg))
    os.makedirs(outdir, exist_ok=True)
    for name, lines in (("srce.txt", src_pars), ("trgt.txt", trg_pars)):
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(b"\xff\xfe" + "".join(line + "\r\n" for line in lines).encode("utf-16-le"))
    with open(os.path.join(outdir, "orphans.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(o + "\n" for o in orphans))
    with open(os.path.join(outdir, "gold.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for s, t in gold:
            f.write(s + "\t" + t + "\n")
    return len(unique), len(gold)


def split_cell(text, known):
    """The known sentences that make up a cell (the program joins a couple's sentences with one blank)."""
    out = []
    while text:
        best = None
        for k in range(len(text), 0, -1):
            if text[:k] in known and (k == len(text) or text[k] == " "):
                best = k
                break
        if best is None:
            return out + [text]  # not a sentence of the texts: counts as a wrong link
        out.append(text[:best])
        text = text[best + 1:]
    return out


def bitext_rows(path):
    lines = open(path, "rb").read().decode("utf-16").split("\r\n")
    cells = []
    for k, line in enumerate(lines):
        if line == '<TD WIDTH="50%">' or line == '<TR><TD WIDTH="50%">':
            text = lines[k + 1]
            if text.endswith("<BR>"):
                cells.append(html.unescape(text[:-4]))
    return list(zip(cells[0::2], cells[1::2]))


def evaluate(outdir, bitext):
    gold = set()
    with open(os.path.join(outdir, "gold.tsv"), encoding="utf-8") as f:
        for line in f:
            s, t = line.rstrip("\n").split("\t")
            gold.add((s, t))
    rows = bitext_rows(bitext)
    # Rows: a row is right when it holds exactly one gold pair.
    pairs = [(s, t) for s, t in rows if s and t]
    found = sum(1 for p in pairs if p in gold)
    recall = found / len(gold) if gold else 1.0
    precision = found / len(pairs) if pairs else 1.0
    # Links: every source sentence of a row with every target sentence of that row.
    known = {s for s, _ in gold} | {t for _, t in gold}
    with open(os.path.join(outdir, "orphans.txt"), encoding="utf-8") as f:
        known |= {line.rstrip("\n") for line in f if line.strip()}
    links = [(a, b) for s, t in rows for a in split_cell(s, known) for b in split_cell(t, known)]
    link_found = len({l for l in links if l in gold})
    link_recall = link_found / len(gold) if gold else 1.0
    link_precision = sum(1 for l in links if l in gold) / len(links) if links else 1.0
    print(f"gold pairs {len(gold)}, rows {len(rows)}, filled rows {len(pairs)}, found {found}, "
          f"row recall {recall:.4f}, row precision {precision:.4f}; "
          f"links {len(links)}, link recall {link_recall:.4f}, link precision {link_precision:.4f}")
    return recall, precision, link_recall, link_precision


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) for a in argv if a.startswith("--") and "=" in a)
    seed = int(opts.get("seed", 1))
    limit = int(opts["limit"]) if "limit" in opts else None
    drop = float(opts.get("drop", 0.03))
    if len(args) == 3 and args[0] == "generate":
        total, kept = generate(args[1], args[2], seed, limit, drop)
        print(f"{total} messages, {kept} gold pairs")
    elif len(args) == 3 and args[0] == "evaluate":
        evaluate(args[1], args[2])
    elif len(args) == 3 and args[0] == "run":
        with tempfile.TemporaryDirectory() as d:
            total, kept = generate(args[1], d, seed, limit, drop)
            out = os.path.join(d, "bitext.htm")
            subprocess.run([args[2], "0" * 20, "ENG-FRA", d, d, os.path.join(d, "srce.txt"),
                            os.path.join(d, "trgt.txt"), out], check=True)
            print(f"{os.path.basename(args[1])}: {total} messages;", end=" ")
            evaluate(d, out)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
