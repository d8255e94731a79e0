#!/usr/bin/env bash
# The merge of a sweep's tasks (see submit) into OUT/merged: every seed from FIRST on, SEEDS in
# all, must be in exactly one of the TASKS folders OUT/task-N.
#   sbatch --dependency=afterok:ARRAY merge.sbatch QUORVEL OUT FIRST SEEDS TASKS
set -euo pipefail
quorvel="$1"
out="$2"
runs=()
for ((task = 0; task < $5; ++task)); do runs+=("$out/task-$task"); done
exec "$quorvel" sim merge "$out/merged" --first-seed "$3" --seeds "$4" "${runs[@]}"
