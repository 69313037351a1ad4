#!/usr/bin/env python3
"""Checks the main grammar's automaton against its known figures, read from Bison's state report:
the number of states, the accepting state, the states that act without reading a token, and
the left side of every numbered rule (so rules keep their numbers)."""
import re
import sys

EXPECTED_STATES = 357
EXPECTED_ACCEPT_STATE = 3
EXPECTED_DEFAULT_ONLY = 162

# Left sides of rules 1 to 192 in number order, as runs of (left side, count).
EXPECTED_LEFT_SIDES = [
    ("start", 1), ("importClauseList", 2), ("topDeclarationList", 2), ("topDeclaration", 8),
    ("namespaceDeclaration", 1), ("typeOrExternDeclaration", 2), ("interfaceDeclaration", 3),
    ("importClause", 1), ("importedClause", 1), ("fileClause", 1), ("dirClause", 1),
    ("name", 1), ("boolName", 1), ("typeOrEventDeclarationList", 2),
    ("typeOrEventDeclaration", 2), ("eventType", 2), ("eventDeclaration", 3),
    ("eventDirection", 2), ("optBehaviour", 2), ("behaviour", 1), ("behaviourIntroName", 2),
    ("typeDeclaration", 2), ("externDeclaration", 2), ("enumTypeDeclaration", 3),
    ("enumValueDeclarationList", 2), ("enumValueDeclaration", 1), ("initialValue", 1),
    ("intTypeDeclaration", 3), ("signedInt", 2), ("declarationOrStatementList", 2),
    ("declarationOrStatement", 5), ("variableDeclaration", 4), ("optInitialValue", 2),
    ("internalDeclaration", 1), ("optParameters", 2), ("functionDeclaration", 4),
    ("formalParameterList", 2), ("nonEmptyFormalParameterList", 2), ("formalParameter", 2),
    ("optParameterDirection", 4), ("behaviourStatement", 10), ("guardedStatement", 2),
    ("guard", 2), ("expressionGuard", 1), ("otherwiseGuard", 1),
    ("compoundBehaviourStatement", 2), ("variableDeclarationOrBehaviourStatementList", 2),
    ("variableDeclarationOrBehaviourStatement", 2), ("onEventStatement", 2),
    ("blockingStatement", 1), ("onTrigger", 3), ("eventInstanceList", 2), ("eventInstance", 1),
    ("compoundWithArguments", 3), ("argumentList", 2), ("nonEmptyArgumentList", 2),
    ("compoundName", 3), ("illegalStatement", 1), ("assignmentBehaviourStatement", 2),
    ("actionOrFunctionCallStatement", 1), ("ifStatement", 4), ("replyStatement", 5),
    ("returnStatement", 3), ("componentDeclaration", 3), ("portDeclarationList", 2),
    ("portDeclaration", 2), ("portDirection", 5), ("optSystemDecl", 2), ("expression", 17),
    ("namedExpression", 1), ("intConstantExpression", 1), ("boolConstantExpression", 2),
    ("systemDecl", 2), ("systemStatementList", 2), ("systemStatement", 2),
    ("instantiationStatement", 1), ("bindingStatement", 2), ("nameWithWildcard", 4),
]


def read_states(report):
    """Maps each state number to its action lines (shifts, reductions, errors, accept)."""
    states = {}
    current = None
    for line in report.splitlines():
        header = re.match(r"^State (\d+)$", line)
        if header:
            current = int(header.group(1))
            states[current] = []
            continue
        if current is None or not line.strip():
            continue
        text = line.strip()
        if re.match(r"^\d+ ", text) or text.startswith("|") or "go to state" in text and \
                not re.search(r"shift, and go to state", text):
            continue
        states[current].append(text)
    return states


def read_left_sides(report):
    """The left side of each rule of the report's grammar section, by rule number."""
    grammar = report.split("\nGrammar\n", 1)[1].split("\nTerminals, with rules", 1)[0]
    sides = {}
    last = None
    for line in grammar.splitlines():
        rule = re.match(r"^\s*(\d+) (\S+): ", line)
        continued = re.match(r"^\s*(\d+) +\| ", line)
        if rule:
            last = rule.group(2)
            sides[int(rule.group(1))] = last
        elif continued:
            sides[int(continued.group(1))] = last
    return sides


def main():
    report = open(sys.argv[1], encoding="utf-8").read()
    failures = []
    states = read_states(report)
    if len(states) != EXPECTED_STATES:
        failures.append(f"{len(states)} states, expected {EXPECTED_STATES}")
    accepting = [n for n, actions in states.items() if "$default  accept" in actions]
    if accepting != [EXPECTED_ACCEPT_STATE]:
        failures.append(f"accepting states {accepting}, expected [{EXPECTED_ACCEPT_STATE}]")
    # The accepting state counts too: like the others, its one action needs no lookahead.
    default_only = [n for n, actions in states.items()
                    if len(actions) == 1 and (actions[0].startswith("$default  reduce using rule")
                                              or actions[0] == "$default  accept")]
    if len(default_only) != EXPECTED_DEFAULT_ONLY:
        failures.append(f"{len(default_only)} states reduce without reading a token, "
                        f"expected {EXPECTED_DEFAULT_ONLY}")
    expected_sides = [side for side, count in EXPECTED_LEFT_SIDES for _ in range(count)]
    sides = read_left_sides(report)
    actual_sides = [sides.get(number) for number in range(1, len(sides))]
    if actual_sides != expected_sides or sides.get(0) != "$accept":
        for number, (want, got) in enumerate(zip(expected_sides, actual_sides), start=1):
            if want != got:
                failures.append(f"rule {number} has left side {got}, expected {want}")
                break
        else:
            failures.append(f"{len(sides)} rules, expected {len(expected_sides) + 1}")
    for failure in failures:
        print(f"{sys.argv[1]}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
