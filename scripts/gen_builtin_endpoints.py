#!/usr/bin/python3
"""Writes src/dfe/config/builtin_endpoints_data.cpp, the endpoint tables built
into the program, from the public reference tables dfe-servicos.tsv and
dfe-autorizadores.tsv.

The program reads a fiscal component's table from the installation's own file
(the settings' IniServicos, by default <root>/<resource>.ini) and only when
there is none from the built-in resource of that name. Three resources come
from the two tables:

  DEZoDIzEzavozud    NF-e (55) and NFC-e (65): sections NFe_* and NFCe_*
  FiscCTeServicos    CT-e (57), GTV-e (64), CT-e OS (67), CT-e Simplificado
  FiscMDFeServicos   MDF-e (58)

A section is <prefix>_<state or authority>_<P|H> (production, homologation).
A state served by another authority names that authority's section in
"Usar"; it keeps the keys of its own rows (the NFC-e QR-code page of every
state). The GTV-e, CT-e OS and CT-e Simplificado sections hold only what
differs from the CT-e section of the same state or authority, which they name
in "Usar". A key is the service name the components ask for, "_" and the
version of its row ("NfeAutorizacao_4.00"); the QR-code pages are
"URL-QRCode", for every version. The NFC-e consultation address printed
under the QR code ("URL-ConsultaNFCe") is not a row of these tables: the
program puts it in at run time from nfce-consulta.tsv of its reference folder.

Usage: scripts/gen_builtin_endpoints.py [--data DIR] [--out FILE] [--check] [--ini DIR]

  --data   the folder of the tables (default: $QUINVO_DATA, else
           ../shared/data beside the checkout)
  --out    the file to write (default: src/dfe/config/builtin_endpoints_data.cpp)
  --check  writes nothing; exits 1 when the file differs from what the
           tables give (the tests run it so)
  --ini    writes the built-in tables as an installation's services files
           instead (DIR/DEZoDIzEzavozud.ini, ...), with the consultation
           addresses of nfce-consulta.tsv, to change a row and keep the rest
"""

import argparse
import collections
import hashlib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "src", "dfe", "config", "builtin_endpoints_data.cpp")

# Where the rows come from, as the tables' README gives it.
SOURCE = [
    "the endpoint and authority lists kept by the public projects nfephp-org/sped-nfe",
    "(NF-e, NFC-e; November 2025), sped-cte (CT-e, GTV-e, CT-e OS; June 2026) and",
    "sped-mdfe (MDF-e 3.00; December 2025), which copy them from the authorities'",
    "portals; unverified from here: the installation's own file overrides any row.",
]

STATES = ("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO").split()
ENVIRONMENTS = (("1", "P"), ("2", "H"))


class Family:
    """One resource: its section prefixes, in the order they are written."""

    def __init__(self, resource, constant, prefixes, read_at_run_time=None):
        self.resource = resource
        self.constant = constant
        self.prefixes = prefixes
        # A key read at run time from a reference table: (file, prefix, key).
        self.read_at_run_time = read_at_run_time


class Prefix:
    """The sections of one model.

    model:       the model of its rows (None: it has none of its own)
    authorities: the model whose authority table serves its states
    base:        the prefix whose same section holds what this one lacks
    names:       the table's service name -> the components' key name
    places:      the table's authority -> the section's name
    aliases:     sections that only redirect: name -> the section they name
    """

    def __init__(self, name, model, authorities=None, base=None, names=None, places=None, aliases=None):
        self.name = name
        self.model = model
        self.authorities = authorities if authorities is not None else model
        self.base = base
        self.names = names or {}
        self.places = places or {}
        self.aliases = aliases or {}


QR = {"NfeConsultaQR": "URL-QRCode", "QRCode": "URL-QRCode"}
NFE_NAMES = dict(QR, CscNFCe="AdministrarCSCNFCe", RecepcaoEPEC="EventoEPEC")
CTE_NAMES = dict(QR, CteStatusServico="CTeStatusServico", CteConsultaProtocolo="CTeConsultaProtocolo",
                 CteRecepcaoEvento="RecepcaoEvento", CteRecepcaoSimp="CTeRecepcaoSimp")
# The CT-e contingency authorities run on the virtual authorities' hosts.
CTE_CONTINGENCY = {"SVC-RS": "SVRS", "SVC-SP": "SVSP"}

FAMILIES = [
    Family("DEZoDIzEzavozud", "kNFe", [
        Prefix("NFe", "55", names=NFE_NAMES, places={"SVCAN": "SVC-AN", "SVCRS": "SVC-RS"}),
        # An NFC-e's national services are the NF-e's.
        Prefix("NFCe", "65", names=NFE_NAMES, aliases={"AN": "NFe_AN"}),
    ], read_at_run_time=("nfce-consulta.tsv", "NFCe", "URL-ConsultaNFCe")),
    Family("FiscCTeServicos", "kCTe", [
        Prefix("CTe", "57", names=dict(CTE_NAMES, CteRecepcao="CTeRecepcaoSinc"), aliases=CTE_CONTINGENCY),
        Prefix("GTVe", "64", authorities="57", base="CTe", names=dict(CTE_NAMES, CteRecepcao="CTeRecepcaoGTVe"),
               aliases=CTE_CONTINGENCY),
        Prefix("CTeOS", "67", base="CTe", names=dict(CTE_NAMES, CteRecepcao="CTeRecepcaoOS"),
               aliases=CTE_CONTINGENCY),
        Prefix("CTeSimp", None, authorities="57", base="CTe", aliases=CTE_CONTINGENCY),
    ]),
    Family("FiscMDFeServicos", "kMDFe", [
        # The MDF-e rows of "RS" are the virtual authority's, for every state.
        Prefix("MDFe", "58", places={"RS": "SVRS"},
               names={"MDFeConsulta": "MDFeConsultaProtocolo", "MDFeDistribuicaoDFe": "MDFeDistDFeInt",
                      "MDFeRecepcaoEvento": "RecepcaoEvento"}),
    ]),
]


class TableError(Exception):
    pass


def read_table(path, columns):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != columns:
        raise TableError("%s: the header is not %s" % (path, "\t".join(columns)))
    rows = []
    for n, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != len(columns):
            raise TableError("%s: line %d has %d fields, not %d" % (path, n, len(fields), len(columns)))
        rows.append(dict(zip(columns, fields)))
    return rows, hashlib.sha256(text.encode("utf-8")).hexdigest(), len(rows)


def state_or_place(prefix, uf):
    """The section name of the authority table's "uf" column: a state keeps its name."""
    return uf if uf in STATES else prefix.places.get(uf, uf)


def key_of(prefix, service, version):
    name = prefix.names.get(service, service)
    return name if name.startswith("URL-") else "%s_%s" % (name, version)


def build_family(family, services, authorities, warnings):
    """The sections of one resource, as an ordered list of (name, [(key, value)])."""
    # rows[(prefix, place, environment letter)] = {key: url}, first row of a key kept.
    rows = collections.defaultdict(dict)
    for prefix in family.prefixes:
        if prefix.model is None:
            continue
        for r in services:
            if r["modelo"] != prefix.model:
                continue
            if r["ambiente"] not in dict(ENVIRONMENTS):
                raise TableError("model %s: environment %r" % (r["modelo"], r["ambiente"]))
            if not r["url"]:
                continue
            place = prefix.places.get(r["autorizador"], r["autorizador"])
            section = rows[(prefix.name, place, dict(ENVIRONMENTS)[r["ambiente"]])]
            key = key_of(prefix, r["servico"], r["versao"])
            if key in section:
                if section[key] != r["url"]:
                    warnings.append("%s_%s_%s: %s kept %s, left %s" % (
                        prefix.name, place, dict(ENVIRONMENTS)[r["ambiente"]], key, section[key], r["url"]))
                continue
            section[key] = r["url"]

    def authority(prefix, place):
        """The section name of the authority serving a state or authority (by its section name)."""
        for a in authorities:
            if a["modelo"] == prefix.authorities and state_or_place(prefix, a["uf"]) == place:
                return prefix.places.get(a["autorizador"], a["autorizador"])
        return None

    out = []
    for prefix in family.prefixes:
        places = set(p for (n, p, _) in rows if n == prefix.name)
        base_places = set(p for (n, p, _) in rows if n == prefix.base) if prefix.base else set()
        listed = set(state_or_place(prefix, a["uf"]) for a in authorities if a["modelo"] == prefix.authorities)
        served = set(authority(prefix, p) for p in listed) - {None}
        names = sorted(set(STATES) | places | base_places | listed | served | set(prefix.aliases))
        own = {}
        for place in names:
            for _, letter in ENVIRONMENTS:
                keys = dict(rows.get((prefix.name, place, letter), {}))
                if prefix.base:
                    base = rows.get((prefix.base, place, letter), {})
                    keys = {k: v for k, v in keys.items() if base.get(k) != v}
                own[(place, letter)] = sorted(keys.items(), key=lambda kv: kv[0].upper())
        for place in names:
            a = authority(prefix, place)
            for _, letter in ENVIRONMENTS:
                keys = list(own[(place, letter)])
                target = None
                if place in prefix.aliases:
                    alias = prefix.aliases[place]
                    target = alias if "_" in alias else "%s_%s" % (prefix.name, alias)
                elif a is not None and a != place and (prefix.base is None or own.get((a, letter))):
                    # A derived prefix goes to its own authority section only for what that holds.
                    target = "%s_%s" % (prefix.name, a)
                elif prefix.base:
                    target = "%s_%s" % (prefix.base, place)
                if target is not None:
                    keys.append(("Usar", "%s_%s" % (target, letter)))
                if keys:
                    out.append(("%s_%s_%s" % (prefix.name, place, letter), keys))
    check_family(family, out)
    return out


def check_family(family, sections):
    """Every Usar names a section and no chain comes back; every state has its sections."""
    by_name = {name.upper(): keys for name, keys in sections}
    for name, _ in sections:
        seen, current = set(), name
        while True:
            seen.add(current.upper())
            entry = by_name.get(current.upper())
            if entry is None:
                raise TableError("%s: %s leads to %s, which is not a section" % (family.resource, name, current))
            usar = [v for k, v in entry if k == "Usar"]
            if not usar:
                break
            if usar[0].upper() in seen:
                raise TableError("%s: the Usar of %s comes back to %s" % (family.resource, name, usar[0]))
            current = usar[0]
    for prefix in family.prefixes:
        for state in STATES:
            for _, letter in ENVIRONMENTS:
                if ("%s_%s_%s" % (prefix.name, state, letter)).upper() not in by_name:
                    raise TableError("%s: no section for %s_%s_%s" % (family.resource, prefix.name, state, letter))


def ini_text(family, sections):
    lines = ["; The tax authorities' web services of the %s, built into the program." % family.resource,
             "; A file of the same form named in the settings (IniServicos) takes its place."]
    for name, keys in sections:
        lines.append("[%s]" % name)
        lines.extend("%s=%s" % kv for kv in keys)
    return "\n".join(lines) + "\n"


def cpp_text(families, sources):
    head = ["// Generated by scripts/gen_builtin_endpoints.py from the public reference tables; do not edit,",
            "// run the script again when the tables change."]
    for name, (sha, count) in sources:
        head.append("//   %s: %d rows, SHA-256 %s" % (name, count, sha))
    head.append("// The rows are " + SOURCE[0])
    head.extend("// " + s for s in SOURCE[1:])
    body = ["#include \"dfe/config/builtin_endpoints.h\"", "", "namespace quinvo::dfe {", "", "namespace {", ""]
    for family, sections in families:
        text = ini_text(family, sections)
        if ")ini\"" in text:
            raise TableError("%s: a value holds the literal's end" % family.resource)
        body.append("constexpr std::string_view %s = R\"ini(%s)ini\";" % (family.constant, text))
        body.append("")
    body.append("constexpr TRecursoEmbutido kRecursos[] = {")
    for family, _ in families:
        extra = "".join(', "%s"' % v for v in family.read_at_run_time) if family.read_at_run_time else ", {}, {}, {}"
        body.append("    {\"%s\", %s%s}," % (family.resource, family.constant, extra))
    body.extend(["};", "", "}  // namespace", "",
                 "std::span<const TRecursoEmbutido> RecursosEmbutidos() { return kRecursos; }", "",
                 "}  // namespace quinvo::dfe", ""])
    return "\n".join(head + [""] + body)


def with_run_time_rows(family, text, data):
    """The table as the program reads it: the run-time key in its sections."""
    if not family.read_at_run_time:
        return text
    table, prefix, key = family.read_at_run_time
    path = os.path.join(data, table)
    if not os.path.exists(path):
        return text
    rows, _, _ = read_table(path, ["uf", "ambiente", "url"])
    extra = collections.OrderedDict()
    for r in rows:
        if r["ambiente"] in dict(ENVIRONMENTS) and r["url"]:
            section = "%s_%s_%s" % (prefix, r["uf"].upper(), dict(ENVIRONMENTS)[r["ambiente"]])
            extra.setdefault(section.upper(), [section, []])[1].append("%s=%s" % (key, r["url"]))
    out = []
    for line in text.split("\n"):
        out.append(line)
        if line.startswith("[") and line.endswith("]") and line[1:-1].upper() in extra:
            out.extend(extra.pop(line[1:-1].upper())[1])
    text = "\n".join(out)
    for section, lines in extra.values():
        text += "[%s]\n%s\n" % (section, "\n".join(lines))
    return text


def write_ini(folder, data):
    services, _, _ = read_table(os.path.join(data, "dfe-servicos.tsv"),
                                ["modelo", "autorizador", "ambiente", "servico", "versao", "url"])
    authorities, _, _ = read_table(os.path.join(data, "dfe-autorizadores.tsv"), ["modelo", "uf", "autorizador"])
    os.makedirs(folder, exist_ok=True)
    for family in FAMILIES:
        text = with_run_time_rows(family, ini_text(family, build_family(family, services, authorities, [])), data)
        path = os.path.join(folder, family.resource + ".ini")
        with open(path + ".tmp", "w", encoding="utf-8", newline="\r\n") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
        print("gen_builtin_endpoints: wrote %s" % path)


def generate(data):
    services, s_sha, s_count = read_table(os.path.join(data, "dfe-servicos.tsv"),
                                          ["modelo", "autorizador", "ambiente", "servico", "versao", "url"])
    authorities, a_sha, a_count = read_table(os.path.join(data, "dfe-autorizadores.tsv"),
                                             ["modelo", "uf", "autorizador"])
    warnings = []
    families = [(f, build_family(f, services, authorities, warnings)) for f in FAMILIES]
    text = cpp_text(families, [("dfe-servicos.tsv", (s_sha, s_count)), ("dfe-autorizadores.tsv", (a_sha, a_count))])
    return text, warnings


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    default_data = os.environ.get("QUINVO_DATA") or os.path.join(os.path.dirname(ROOT), "shared", "data")
    p.add_argument("--data", default=default_data)
    p.add_argument("--out", default=DEFAULT_OUT)
    p.add_argument("--check", action="store_true")
    p.add_argument("--ini")
    a = p.parse_args(argv)
    if a.ini:
        try:
            write_ini(a.ini, a.data)
        except (OSError, TableError) as e:
            print("gen_builtin_endpoints: %s" % e, file=sys.stderr)
            return 2
        return 0
    try:
        text, warnings = generate(a.data)
    except (OSError, TableError) as e:
        print("gen_builtin_endpoints: %s" % e, file=sys.stderr)
        return 2
    for w in warnings:
        print("gen_builtin_endpoints: two rows for %s" % w, file=sys.stderr)
    if a.check:
        try:
            with open(a.out, encoding="utf-8", newline="") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("gen_builtin_endpoints: %s is not what the tables in %s give; run the script" % (a.out, a.data),
                  file=sys.stderr)
            return 1
        return 0
    tmp = a.out + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(tmp, a.out)
    print("gen_builtin_endpoints: wrote %s" % a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
