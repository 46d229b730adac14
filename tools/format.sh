#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the repository's .clang-format (make format).
# With --check, changes nothing and fails, naming each file that is not formatted (make test).
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find core toolkit window tests fuzz bench tools Project1.cpp -name '*.cpp' -o -name '*.h')
fi
if [[ ${1:-} == --check ]]; then
  exec clang-format --dry-run --Werror "${files[@]}"
fi
exec clang-format -i "${files[@]}"
