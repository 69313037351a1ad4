# Shared by the case folders' setup scripts: sizes that shrink under the sanitizers, and the
# large inputs made at test time instead of kept in the source tree.

# scaled FULL SMALL: the size for this build, SMALL under the sanitizers.
scaled() {
  if [ "$OZM_E2E_SANITIZED" = 1 ]; then echo "$2"; else echo "$1"; fi
}

# repeated COUNT SEPARATOR TEXT...: COUNT texts to standard output, taken from TEXT... in turn,
# each followed by SEPARATOR.
repeated() {
  python3 -c '
import sys
count, separator, texts = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
out = sys.stdout
for i in range(count):
    out.write(texts[i % len(texts)] + separator)
' "$@"
}

# command_line PROGRAM ARGUMENT...: the case's command, the program's name and then each
# argument on a line of its own.
command_line() {
  printf '%s\n' "$@" > command
}

# interface NAME: an interface that takes its events a and b in any order.
interface() {
  printf 'interface %s {\n  in void a();\n  in void b();\n  behaviour {\n    on a: {}\n    on b: {}\n  }\n}\n' "$1"
}

# interfaces COUNT: COUNT interfaces as `interface` writes them, named I1 to I<COUNT>.
interfaces() {
  python3 -c '
import sys
text = "interface I%d {\n  in void a();\n  in void b();\n  behaviour {\n    on a: {}\n    on b: {}\n  }\n}\n"
sys.stdout.write("".join(text % i for i in range(1, int(sys.argv[1]) + 1)))
' "$1"
}
