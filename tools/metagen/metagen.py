#!/usr/bin/env python3
# Generates the metamodel classes and their families from the description file.
# Usage: metagen.py <description> <output-dir> [--units N] | metagen.py <description> --list-outputs

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import metamodel  # noqa: E402
from emit import Output  # noqa: E402

# The metamodel is known to have these totals; a typo in the description must not drop a member.
EXPECTED_TOTALS = {
    "classes": 74,
    "own members": 123,
    "properties": 27,
    "associations": 10,
    "compositions": 86,
    "compositions 1..1": 47,
    "compositions 0..1": 15,
    "compositions 0..*": 24,
}


def model_totals(model):
    compositions = model.members("composition")
    totals = {
        "classes": len(model.classes),
        "own members": len(model.members()),
        "properties": len(model.members("property")),
        "associations": len(model.members("association")),
        "compositions": len(compositions),
    }
    for multiplicity in ("1..1", "0..1", "0..*"):
        totals["compositions " + multiplicity] = sum(
            1 for m in compositions if m.multiplicity == multiplicity)
    return {name: (totals[name], expected) for name, expected in EXPECTED_TOTALS.items()}


def check_totals(model):
    counts = model_totals(model)
    for family in families.ALL:
        counts.update(family.counts(model))
    wrong = [f"{name}: {actual} instead of {expected}"
             for name, (actual, expected) in counts.items() if actual != expected]
    if wrong:
        raise metamodel.DescriptionError(
            f"{model.path}: the description does not have the metamodel's totals: "
            + "; ".join(wrong))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("description")
    parser.add_argument("output", nargs="?")
    parser.add_argument("--units", type=int, default=8, help="class source files to split into")
    parser.add_argument("--list-outputs", action="store_true",
                        help="print the generated file names (relative) and exit")
    args = parser.parse_args(argv)
    if args.list_outputs:
        print(";".join(Output.file_names(args.units)))
        return 0
    if not args.output:
        parser.error("the output directory is missing")
    try:
        model = metamodel.load(args.description)
        check_totals(model)
    except (metamodel.DescriptionError, OSError) as error:
        print(f"metagen: error: {error}", file=sys.stderr)
        return 1
    Output(model, families.ALL, args.units).write(args.output, args.description)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
